// The command line of kolvane-gen: the page options of the run and where its files
// are. Parsing only looks at the words; it reads and writes nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/site/PageOptions.h"
#include "core/site/SiteExtras.h"

namespace kolvane {

// A change of the area base, or its listing, instead of a run.
struct AreaCommand {
    enum class Kind { Add, Remove, List };
    Kind kind = Kind::List;
    std::string option;              // as given: "--add-area"
    std::vector<std::string> words;  // Add: NAME LIST LAYOUT VPATH; Remove: N
};

struct BatchArguments {
    std::optional<std::filesystem::path> appFolder;
    // Without flags: the Page Configuration window's initial choices.
    PageOptions pageOptions;
    SiteExtras extras;
    std::optional<char32_t> decimalMark;
    // Worker threads for the area pages; none: one per core.
    std::optional<int> jobs;
    bool full = false;  // every page built, none left as the last run left it
    bool preview = false;
    bool waitForOtherRun = true;
    bool check = false;  // check the lists instead of writing the pages
    std::optional<AreaCommand> areaCommand;
    bool help = false;
    bool version = false;
};

struct ParsedArguments {
    BatchArguments arguments;
    std::string error;  // empty when the command line was understood

    bool ok() const { return error.empty(); }
};

// `words` are the arguments after the program's name. Each value follows its flag
// as the next word, or after "=" in the same word.
ParsedArguments parseBatchArguments(const std::vector<std::string>& words);

// The synopsis, for usage errors.
extern const char* const BatchUsage;
// The synopsis with every flag and the exit codes, for --help.
extern const char* const BatchHelp;

}  // namespace kolvane
