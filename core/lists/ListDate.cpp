/*
 * Reads the dates of file lists, which come in several forms, and turns calendar dates back into
 * ISO text. A list date is trimmed of blanks, tried against two fixed-width forms, and only then
 * split into three parts whose lengths and kinds tell day, month and year apart. Both of these
 * ways, and the strict ISO reader, end in makeDate, so text that fits a form but names no real day
 * gives an empty result. No state is kept here between calls.
 */
#include "core/lists/ListDate.h"
#include "core/text/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace kolvane {

namespace {

// Two-digit years from 80 on belong to the 1900s, those below to the 2000s: "80" is 1980, "79" is
// 2079.
constexpr int PivotYear = 80;
constexpr std::string_view Blanks = " \t";

// A three-letter name in lower case as one number, for comparing it in one step.
constexpr uint32_t nameKey(char a, char b, char c) {
    // The step through unsigned char keeps a byte past ASCII from turning negative and setting the
    // bits of the other letters.
    return static_cast<uint32_t>(static_cast<unsigned char>(a)) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(c));
}

// In calendar order, since monthByName takes the place in the table plus one as the month.
constexpr std::array<uint32_t, 12> MonthKeys = {
    nameKey('j', 'a', 'n'), nameKey('f', 'e', 'b'), nameKey('m', 'a', 'r'), nameKey('a', 'p', 'r'),
    nameKey('m', 'a', 'y'), nameKey('j', 'u', 'n'), nameKey('j', 'u', 'l'), nameKey('a', 'u', 'g'),
    nameKey('s', 'e', 'p'), nameKey('o', 'c', 't'), nameKey('n', 'o', 'v'), nameKey('d', 'e', 'c')};

// One piece of a date. The text points into the string being read and must not outlive it; once
// splitParts has succeeded, a part without digits set is all letters.
struct Part {
    std::string_view text;
    bool digits = false;
};

bool isSeparator(char c) {
    return c == '-' || c == '/' || c == '.';
}

// Checks neither for other characters nor for overflow: callers pass only digits they have tested,
// four at most.
int number(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// 1 to 12 for a month's three-letter name in any case; 0 otherwise.
unsigned monthByName(std::string_view name) {
    if (name.size() != 3) {
        return 0;
    }
    const uint32_t key = nameKey(lowerAscii(name[0]), lowerAscii(name[1]), lowerAscii(name[2]));
    for (size_t i = 0; i < MonthKeys.size(); ++i) {
        if (MonthKeys[i] == key) {
            return static_cast<unsigned>(i + 1);
        }
    }
    return 0;
}

// Four digits are taken as they stand, so "0094" is the year 94, while "94" becomes 1994 and "05"
// becomes 2005.
int fullYear(std::string_view digits) {
    const int year = number(digits);
    if (digits.size() == 4) {
        return year;
    }
    return year >= PivotYear ? 1900 + year : 2000 + year;
}

// The range test comes first because the chrono month and day types hold only small unsigned
// values and could not keep a number far outside. ok() then refuses what depends on month and
// year: 29 February passes for 1996 but not for 1995.
std::optional<CalendarDate> makeDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const CalendarDate date{std::chrono::year(year),
                            std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

// Splits "dd-mon-yy" into its three parts; false unless exactly three parts of
// letters or digits stand between two separators of the same kind.
bool splitParts(std::string_view text, std::array<Part, 3>& parts) {
    size_t at = 0;
    char separator = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        const size_t start = at;
        while (at < text.size() && !isSeparator(text[at])) {
            ++at;
        }
        parts[p].text = text.substr(start, at - start);
        // Refuses a leading or doubled separator, as in "03--94".
        if (parts[p].text.empty()) {
            return false;
        }
        bool digits = true;
        bool letters = true;
        for (char c : parts[p].text) {
            digits = digits && c >= '0' && c <= '9';
            letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        }
        if (!digits && !letters) {
            return false;
        }
        parts[p].digits = digits;
        if (p + 1 < parts.size()) {
            // The first separator sets the kind and the second must match it, so "03-16/94" is
            // refused.
            if (at == text.size() || (separator != 0 && text[at] != separator)) {
                return false;
            }
            separator = text[at];
            ++at;
        }
    }
    // Anything left over is a third separator, with or without more text behind it.
    return at == text.size();
}

// Does not check the places against the length; the caller must have tested the size before.
bool digitsAt(std::string_view text, std::initializer_list<size_t> places) {
    return std::all_of(places.begin(), places.end(),
                       [&](size_t at) { return text[at] >= '0' && text[at] <= '9'; });
}

// MM-DD-YY (or DD-MM-YY) and DD-Mon-YY, the forms nearly every list writes, read
// without taking the text apart; false for any other text.
bool readCommonForm(std::string_view text, std::optional<CalendarDate>& date) {
    // True means that the form was recognised, not that the date exists: "02-30-94" returns true
    // with an empty date, and readListDate stops there. The size is tested first, which makes the
    // fixed places valid to read.
    if (text.size() == 8 && isSeparator(text[2]) && text[5] == text[2] &&
        digitsAt(text, {0, 1, 3, 4, 6, 7})) {
        const int first = number(text.substr(0, 2));
        const int second = number(text.substr(3, 2));
        const int year = fullYear(text.substr(6, 2));
        // A first number above 12 cannot be a month, so "16-03-94" is 16 March. Where both
        // readings are possible the month goes first: "03-04-94" is 4 March.
        date = first > 12 ? makeDate(year, second, first) : makeDate(year, first, second);
        return true;
    }
    if (text.size() == 9 && isSeparator(text[2]) && text[6] == text[2] &&
        digitsAt(text, {0, 1, 7, 8})) {
        // An unknown name falls through to false; the slower way then refuses it as well.
        if (const unsigned month = monthByName(text.substr(3, 3)); month != 0) {
            date = makeDate(fullYear(text.substr(7, 2)), static_cast<int>(month),
                            number(text.substr(0, 2)));
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<CalendarDate> readListDate(std::string_view text) {
    // FILES.LST writes a blank before a date of the field's width: " 03-16-94".
    const size_t start = text.find_first_not_of(Blanks);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    size_t end = text.find_first_of(Blanks);
    if (end != std::string_view::npos) {
        // Blanks after the date are dropped, but a second word makes the field no date.
        if (text.find_first_not_of(Blanks, end) != std::string_view::npos) {
            return std::nullopt;
        }
        text = text.substr(0, end);
    }
    if (std::optional<CalendarDate> date; readCommonForm(text, date)) {
        return date;
    }
    std::array<Part, 3> parts;
    if (!splitParts(text, parts)) {
        return std::nullopt;
    }
    const std::string_view a = parts[0].text;
    const std::string_view b = parts[1].text;
    const std::string_view c = parts[2].text;
    // Only the middle part may be a name, so "Mar-16-94" is refused.
    if (!parts[0].digits || !parts[2].digits) {
        return std::nullopt;
    }
    // A first part of four digits can only be a year. Month and day may have one digit here, so
    // "1994/3/6" is read, unlike in readIsoDate.
    if (a.size() == 4) {  // YYYY-MM-DD
        if (!parts[1].digits || b.size() > 2 || c.size() > 2) {
            return std::nullopt;
        }
        return makeDate(number(a), number(b), number(c));
    }
    if (a.size() > 2 || (c.size() != 2 && c.size() != 4)) {
        return std::nullopt;
    }
    const int year = fullYear(c);
    if (!parts[1].digits) {  // DD-Mon-YY
        const unsigned month = monthByName(b);
        if (month == 0) {
            return std::nullopt;
        }
        return makeDate(year, static_cast<int>(month), number(a));
    }
    if (b.size() > 2) {
        return std::nullopt;
    }
    const int first = number(a);
    const int second = number(b);
    if (first > 12) {  // DD-MM-YY
        return makeDate(year, second, first);
    }
    return makeDate(year, first, second);
}

bool isListDate(std::u32string_view field) {
    // The reader of dates reads bytes; a date is ASCII.
    std::string bytes;
    for (char32_t c : field) {
        // Checked before the cast to char, which would cut a wider character down to a byte that
        // might pass for a digit.
        if (c >= 0x80) {
            return false;
        }
        bytes += static_cast<char>(c);
    }
    return readListDate(bytes).has_value();
}

// Takes exactly ten characters with dashes, without blanks or short numbers. The digits are tested
// before number() sees them.
std::optional<CalendarDate> readIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    return makeDate(number(text.substr(0, 4)), number(text.substr(5, 2)),
                    number(text.substr(8, 2)));
}

// Writes no terminating zero and returns the place after the last character. The caller provides
// the room, as isoDate does with IsoDateRoom.
char* putIsoDate(char* at, CalendarDate date) {
    // By hand: a run formats one for every entry.
    const int year = static_cast<int>(date.year());
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned day = static_cast<unsigned>(date.day());
    // The digits below are worked out for exactly four places of year, so a negative or longer
    // year goes through snprintf.
    if (year < 0 || year > 9999) {
        char text[IsoDateRoom];
        const int length = std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
        std::memcpy(at, text, static_cast<size_t>(length));
        return at + length;
    }
    const char digits[] = {static_cast<char>('0' + year / 1000),
                           static_cast<char>('0' + year / 100 % 10),
                           static_cast<char>('0' + year / 10 % 10),
                           static_cast<char>('0' + year % 10),
                           '-',
                           static_cast<char>('0' + month / 10),
                           static_cast<char>('0' + month % 10),
                           '-',
                           static_cast<char>('0' + day / 10),
                           static_cast<char>('0' + day % 10)};
    std::memcpy(at, digits, sizeof digits);
    return at + sizeof digits;
}

std::string isoDate(CalendarDate date) {
    char text[IsoDateRoom];
    return std::string(text, putIsoDate(text, date));
}

CalendarDate localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (const std::tm* converted = std::localtime(&now)) {
        // Copied at once, because localtime hands out storage that a later call may overwrite.
        local = *converted;
    }
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    return CalendarDate{std::chrono::year(local.tm_year + 1900),
                        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

// Counts through the serial day number, so month lengths and leap years are included: 28 February
// to 1 March is 1 day in 1995 and 2 in 1996. Negative when the second date is the earlier one.
long daysBetween(CalendarDate from, CalendarDate to) {
    return static_cast<long>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

}  // namespace kolvane
