// The program's name and version as the windows and the pages show them.
#pragma once

#include <string_view>

namespace kolvane {

inline constexpr std::string_view ProgramVersion = "3.1 Beta 2";
// The title of a message box or a prompt that has no title of its own.
inline constexpr std::string_view ApplicationTitle = "Kolvane";

}  // namespace kolvane
