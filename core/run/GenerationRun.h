// One run: every area page of the area base, then the index page, with the run's
// questions and messages. The same run serves the windows, the batch command and
// the tests; all it needs from the outside comes in through RunSetup.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/run/OperatorInterface.h"
#include "core/settings/ProgramSettings.h"
#include "core/site/PageOptions.h"

namespace kolvane {

struct RunSetup {
    std::filesystem::path appFolder;  // holds pcfg.dat and gacfg.dat
    char32_t decimalMark = U'.';
    FileSystem* fileSystem = &FileSystem::system();
};

struct RunOutcome {
    enum class End {
        SetupMissing,   // pcfg.dat missing or short: nothing written
        IndexDeclined,  // the operator did not want to go on without an index page
        Finished,
    };
    End end = End::Finished;
    int pagesWritten = 0;
    bool indexWritten = false;
    std::vector<Status> failures;  // pages, the index page included, not written

    bool allWritten() const { return failures.empty(); }
};

// `webRoot` followed by "\" unless it ends with one.
std::string outputFolder(const std::string& webRoot);

class GenerationRun {
public:
    GenerationRun(OperatorInterface& operatorInterface, RunSetup setup);

    RunOutcome run(const PageOptions& options, const ProgramSettings& settings);

private:
    OperatorInterface& operator_;
    RunSetup setup_;
};

}  // namespace kolvane
