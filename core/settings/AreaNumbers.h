// How areas are numbered and listed: three-digit number texts and display texts
// such as "007 - Utilities".
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

inline constexpr int AreaBaseCapacity = 999;

// 7 gives "007". Numbers past 999 are written with all their digits.
std::string areaNumberText(int number);
// "007 - Utilities".
std::string areaDisplayText(int number, std::string_view name);
// The number at the start of a display text: the first three characters, or all the
// leading digits of a number past 999 ("1000 - X"); 0 when they hold none.
int areaNumberFromDisplay(std::string_view displayText);
// The name part of a display text: everything after the " - " behind a number past
// 999, else everything after the first six characters.
std::string areaNameFromDisplay(std::string_view displayText);
// "007.html".
std::string areaPageFileName(int number);

}  // namespace kolvane
