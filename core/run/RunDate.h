// The date a run counts the age of files from: the machine's local date, or the one
// in KOLVANE_TODAY (YYYY-MM-DD), which tests set to make pages of new files that do
// not change with the day they run on.
#pragma once

#include <optional>

#include "core/base/Status.h"
#include "core/lists/ListDate.h"

namespace kolvane {

inline constexpr const char* TodayVariable = "KOLVANE_TODAY";

// None when the variable is unset or empty; a value that is not a date fails.
Status dateFromEnvironment(std::optional<CalendarDate>& today);

}  // namespace kolvane
