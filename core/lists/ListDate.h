// The date of a file entry as boards write it in a list's date field: MM-DD-YY,
// DD-MM-YY, DD-Mon-YY and YYYY-MM-DD, with "-", "/" or "." between the parts.
//
// Two-digit years: 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079; the file
// areas of boards begin around 1980. A numeric day and month are taken as MM-DD, the
// order the list formats write them, unless the first part exceeds 12: then DD-MM.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

using CalendarDate = std::chrono::year_month_day;

// Reads the date in a list's date field (lower or upper case), with blanks before and
// after it and nothing else; none for a blank field, another form or a day that does
// not exist (02-30-97). The pages' extras and the check of the lists both read it so.
std::optional<CalendarDate> readListDate(std::string_view text);
// The same for a field as the reader decoded it.
bool isListDate(std::u32string_view field);

// Exactly YYYY-MM-DD, for dates that are given rather than listed.
std::optional<CalendarDate> readIsoDate(std::string_view text);

// YYYY-MM-DD.
std::string isoDate(CalendarDate date);
// The same written from `at` on, in room of IsoDateRoom bytes; returns its end.
inline constexpr size_t IsoDateRoom = 16;
char* putIsoDate(char* at, CalendarDate date);

// The date of the machine's clock in its local time.
CalendarDate localToday();

// Whole days from `from` to `to`; negative when `to` lies before `from`.
long daysBetween(CalendarDate from, CalendarDate to);

}  // namespace kolvane
