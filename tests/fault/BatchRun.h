// The batch command run in the test's own process, its streams captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kolvane::test {

struct BatchRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

BatchRun runBatch(const std::filesystem::path& appFolder, std::vector<std::string> flags = {});

}  // namespace kolvane::test
