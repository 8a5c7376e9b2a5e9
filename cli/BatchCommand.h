// kolvane-gen: one generation run from the command line, for the sysop's nightly
// event. Parses the arguments, runs the same GenerationRun as the desktop program
// and turns its outcome into an exit code.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kolvane {

enum BatchExitCode {
    BatchSuccess = 0,
    BatchPagesFailed = 1,   // a page or the index page could not be written
    BatchFindings = 1,      // --check: something to tell in the lists
    BatchUsageError = 2,    // also: the program is not set up or lists.ini has an error;
                            // nothing was written then
    BatchMessagesLost = 3,  // in place of 0 or 1: stdout or stderr could not be written
                            // (a closed pipe, a full disk); the run went on to its end
};

// `args` are the words after the program's name; `defaultAppFolder` is used without
// --app-folder. Progress goes to `out`, every message to `err`; a write to either that
// fails stops nothing.
int runBatchCommand(const std::vector<std::string>& args,
                    const std::filesystem::path& defaultAppFolder, std::ostream& out,
                    std::ostream& err);

}  // namespace kolvane
