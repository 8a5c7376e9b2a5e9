/*
 * Calls the batch command as a function with string streams for its output, so that its exit code
 * and both texts come back as values.
 */
#include "tests/fault/BatchRun.h"

#include <sstream>

#include "cli/BatchCommand.h"

namespace kolvane::test {

BatchRun runBatch(const std::filesystem::path& appFolder, std::vector<std::string> flags) {
    flags.insert(flags.begin(), {"--app-folder", appFolder.string()});
    std::ostringstream out;
    std::ostringstream err;
    BatchRun run;
    run.exitCode = runBatchCommand(flags, appFolder, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace kolvane::test
