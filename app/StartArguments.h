// The desktop program's command line: the app folder it works in, named as kolvane-gen
// names it. Parsing only looks at the words and whether the folder is there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kolvane {

inline constexpr const char* DesktopUsage = "usage: kolvane [--app-folder DIR]\n";

struct StartArguments {
    std::filesystem::path appFolder;
    std::string error;  // empty when the command line was understood

    bool ok() const { return error.empty(); }
};

// `words` are the arguments after the program's name that Qt left; without
// --app-folder the app folder is `programFolder`.
StartArguments parseStartArguments(const std::vector<std::string>& words,
                                   const std::filesystem::path& programFolder);

}  // namespace kolvane
