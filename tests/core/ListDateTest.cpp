/*
 * Checks how dates in file lists are read and compared. One table gives readListDate one text a
 * case and compares the result, turned into text by isoDate, with the expected ISO date or with no
 * date at all. Three plain tests then cover the month names, the strict reader readIsoDate and the
 * day count of daysBetween, whose dates are built with readIsoDate.
 */
#include "core/lists/ListDate.h"

#include <gtest/gtest.h>

#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;
struct DateCase {
    const char* name;
    const char* text;
    const char* iso;  // nullptr: no date
};

class ListDates : public testing::TestWithParam<DateCase> {};

TEST_P(ListDates, ReadAsBoardsWriteThem) {
    const DateCase& c = GetParam();
    const std::optional<CalendarDate> date = readListDate(c.text);
    if (c.iso == nullptr) {
        // The streamed text is evaluated only when the check fails, and then date holds a value,
        // so an empty optional is not read here.
        EXPECT_FALSE(date) << isoDate(*date);
    } else {
        // A fatal check: without it the next line would read an empty optional.
        ASSERT_TRUE(date);
        EXPECT_EQ(isoDate(*date), c.iso);
    }
}

// Numbers are taken month first, and day first only when the first number cannot be a month:
// 1-2-03 is 2 January, 25-12-97 is 25 December. Two-digit years from 80 on fall in the 1900s,
// those below in the 2000s, so 80 gives 1980 and 79 gives 2079.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListDates,
    testing::Values(
        DateCase{"MonthDayYear", "09-01-97", "1997-09-01"},
        DateCase{"DayMonthYearWhenTheDayExceedsTwelve", "25-12-97", "1997-12-25"},
        DateCase{"DayMonthName", "01-sep-97", "1997-09-01"},
        DateCase{"MonthNameInCapitals", "01-SEP-97", "1997-09-01"},
        DateCase{"IsoDate", "2026-12-20", "2026-12-20"},
        DateCase{"Slashes", "12/31/99", "1999-12-31"}, DateCase{"Dots", "31.12.99", "1999-12-31"},
        DateCase{"SingleDigits", "1-2-03", "2003-01-02"},
        DateCase{"FourDigitYearLast", "09-01-1997", "1997-09-01"},
        DateCase{"YearEighty", "01-01-80", "1980-01-01"},
        DateCase{"YearSeventyNine", "01-01-79", "2079-01-01"},
        DateCase{"YearZero", "01-jan-00", "2000-01-01"},
        DateCase{"LeapDay", "02-29-96", "1996-02-29"},
        DateCase{"TrailingBlanks", "09-01-97  ", "1997-09-01"},
        DateCase{"NoLeapDay", "02-29-97", nullptr}, DateCase{"DayThirty", "02-30-97", nullptr},
        DateCase{"BothOverTwelve", "13-13-97", nullptr}, DateCase{"MonthZero", "00-10-97", nullptr},
        DateCase{"UnknownMonth", "01-foo-97", nullptr},
        DateCase{"MixedSeparators", "09-01/97", nullptr}, DateCase{"TwoParts", "09-97", nullptr},
        DateCase{"FourParts", "09-01-97-1", nullptr},
        DateCase{"ThreeDigitYear", "09-01-997", nullptr},
        DateCase{"TextAfterIt", "09-01-97 x", nullptr},
        DateCase{"LeadingBlankOfFilesLst", " 03-16-94", "1994-03-16"},
        DateCase{"BlanksAndTabsAround", " \t09-01-97\t ", "1997-09-01"},
        DateCase{"Empty", "", nullptr}, DateCase{"Blanks", "         ", nullptr},
        DateCase{"Letters", "yesterday", nullptr},
        // The two forms most lists write, at their edges.
        DateCase{"DayMonthYearWithSlashes", "13/01/05", "2005-01-13"},
        DateCase{"MonthNameBetweenDots", "01.Sep.97", "1997-09-01"},
        DateCase{"MonthNameMixedCase", "30-aPr-99", "1999-04-30"},
        DateCase{"MonthNameMixedSeparators", "01-sep/97", nullptr},
        DateCase{"MonthNameDayThirtyOne", "31-apr-99", nullptr},
        DateCase{"LeapDayOfTwoThousand", "02-29-00", "2000-02-29"},
        DateCase{"NinetyNines", "99-99-99", nullptr},
        DateCase{"LetterInTheDay", "1a-01-97", nullptr},
        DateCase{"LetterInTheYear", "01-sep-9x", nullptr},
        DateCase{"ThreeDigitsForTheMonth", "01-123-97", nullptr}),
    test::CaseName());

TEST(MonthNames, EachReadsAsItsMonth) {
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (unsigned month = 1; month <= 12; ++month) {
        // Day 01 exists in each month, so the name decides the result. The array is indexed from 0
        // while months count from 1.
        const std::optional<CalendarDate> date =
            readListDate(std::string("01-") + names[month - 1] + "-99");
        ASSERT_TRUE(date) << names[month - 1];
        EXPECT_EQ(static_cast<unsigned>(date->month()), month) << names[month - 1];
    }
}

TEST(IsoDates, OnlyTheExactForm) {
    EXPECT_EQ(isoDate(*readIsoDate("1997-09-01")), "1997-09-01");
    // Most of these miss the form yyyy-mm-dd, but 1997-09-31 has it and fails because September
    // has 30 days.
    for (const char* text :
         {"97-09-01", "1997-9-1", "1997-09-31", "1997-09-01 ", "01-09-1997", "1997/09/01", ""}) {
        EXPECT_FALSE(readIsoDate(text)) << text;
    }
}

TEST(DaysBetween, CountsWholeDaysAcrossMonthsAndYears) {
    const CalendarDate newYear = *readIsoDate("2027-01-01");
    // The result is the second date minus the first: 22 December to 1 January is 10, and a later
    // first date gives a negative count. 1996 is a leap year, so 28 February to 1 March is 2.
    EXPECT_EQ(daysBetween(*readIsoDate("2026-12-22"), newYear), 10);
    EXPECT_EQ(daysBetween(newYear, *readIsoDate("2026-12-31")), -1);
    EXPECT_EQ(daysBetween(*readIsoDate("1996-02-28"), *readIsoDate("1996-03-01")), 2);
}

}  // namespace
}  // namespace kolvane
