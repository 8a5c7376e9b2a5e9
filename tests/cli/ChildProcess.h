// Runs a built program as a child process and collects what it wrote and how it
// ended, for tests of the real executable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kolvane::test {

struct ChildResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// `environment` entries "NAME=value" are set in the child's environment, "NAME"
// alone removes it. An empty `workingFolder` is the test's own.
ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {},
                     const std::filesystem::path& workingFolder = {});

}  // namespace kolvane::test
