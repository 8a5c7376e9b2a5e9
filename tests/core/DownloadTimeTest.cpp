/*
 * Checks the way from a list's size field to the download times shown for it: the field's text
 * becomes a double, the double becomes tenths of a minute for a line speed, and the tenths become
 * text with a decimal mark. Two tables of cases drive most of it, and each table runs through two
 * tests, so that both forms of a field, and both ways of making a time, are held to the same
 * results. The last test compares the rounding with exact integer arithmetic over many sizes.
 */
#include "core/writing/DownloadTime.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;

struct SizeCase {
    const char* name;
    std::u32string field;
    double value;
};

class SizeValue : public testing::TestWithParam<SizeCase> {};

// EXPECT_DOUBLE_EQ allows a difference of four units in the last place and takes -0.0 as equal to
// 0.
TEST_P(SizeValue, ReadsTheNumberAtTheStart) {
    EXPECT_DOUBLE_EQ(sizeValue(GetParam().field), GetParam().value);
}

// The byte form of a field, as ASCII lines give it; a character beyond ASCII as a byte
// beyond it.
TEST_P(SizeValue, TheByteFormReadsTheSame) {
    std::string bytes;
    for (const char32_t c : GetParam().field) {
        bytes += c < 0x80 ? static_cast<char>(c) : '\xc2';
    }
    EXPECT_DOUBLE_EQ(sizeValue(std::string_view(bytes)), GetParam().value);
}

// Blanks are skipped even between digits, while any other character that cannot continue the
// number ends it, so "0x1F" is the 0 before the x. A field with no number gives 0. In
// UnderflowByExponentAndZeros neither part is too small alone: the 303 zeros after the point make
// 1e-304, which a double holds, and only the exponent takes it to 1e-334.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeValue,
    testing::Values(
        SizeCase{"LeadingBlank", U" 123456", 123456}, SizeCase{"Empty", U"", 0},
        SizeCase{"BlanksAround", U"  2824939  ", 2824939},
        SizeCase{"FifteenDigits", U"999999999999999", 999999999999999.0},
        SizeCase{"SixteenDigits", U"1234567890123456", 1234567890123456.0},
        SizeCase{"SixteenDigitsThenABlank", U"1234567890123456 ", 1234567890123456.0},
        SizeCase{"Blanks", U"       ", 0}, SizeCase{"NoNumber", U"  n/a  ", 0},
        SizeCase{"StopsAtLetter", U"1.2k", 1.2}, SizeCase{"BlanksInsideSkipped", U"1 234 5", 12345},
        SizeCase{"CommaEndsIt", U"1,234", 1}, SizeCase{"Negative", U"-500", -500},
        SizeCase{"PlusSign", U"+42", 42}, SizeCase{"Exponent", U"1.5e3", 1500},
        SizeCase{"ExponentWithoutDigits", U"12e", 12}, SizeCase{"ExponentSign", U"2e+2x", 200},
        SizeCase{"FractionOnly", U".5", 0.5}, SizeCase{"SignAlone", U"-", 0},
        SizeCase{"PointAlone", U".", 0}, SizeCase{"BeyondAsciiEndsIt", U"12\u00b3", 12},
        SizeCase{"Underflow", U"1e-9999", 0}, SizeCase{"NoHexadecimal", U"0x1F", 0},
        SizeCase{"NoInfinity", U"inf", 0},
        // Below the smallest double, with no exponent to tell: still 0.
        SizeCase{"UnderflowByZeros", U"." + std::u32string(330, U'0') + U"576001339e", 0},
        SizeCase{"UnderflowByExponentAndZeros", U"0.000" + std::u32string(300, U'0') + U"1e-30", 0},
        SizeCase{"NegativeUnderflow", U"-1e-400", 0},
        SizeCase{"ManyWholeDigits", U"1" + std::u32string(20, U'0'), 1e20},
        SizeCase{"ZerosThenANumber", U"0000000000000000000000123", 123}),
    test::CaseName());

// A number too big for a double must not become infinity.
TEST(SizeValue, OverflowIsLargeAndFinite) {
    const double value = sizeValue(U"9e99999");
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GT(value, 1e300);
}

// One size with its times in the order of LineSpeeds, slowest line first.
struct TimesCase {
    const char* name;
    double size;
    std::array<std::string, 4> times;
};

class DownloadTimes : public testing::TestWithParam<TimesCase> {};

TEST_P(DownloadTimes, FormatsMinutesWithOneDecimal) {
    for (size_t cell = 0; cell < LineSpeeds.size(); ++cell) {
        EXPECT_EQ(downloadTime(GetParam().size, LineSpeeds[cell].bytesPerMinute, U'.'),
                  GetParam().times[cell])
            << "cell " << cell + 1;
    }
}

// The times of a page's cells, made for the four speeds at once from the size looked at
// once, are each the time made alone.
TEST_P(DownloadTimes, TheFourAtOnceAreEachTheTimeAlone) {
    // The sign is handed to the writer apart from the tenths. It is shown only where the rounded
    // time is not zero: -21600 gives "-0.1" at ISDN 64k but "0.0" at ISDN 128K. Sizes shown as "?"
    // get no sign either.
    const auto tenths = lineSpeedTenths(GetParam().size);
    for (size_t cell = 0; cell < LineSpeeds.size(); ++cell) {
        char text[DownloadTimeRoom];
        // The returned end bounds the text, so the string is built from the two pointers and needs
        // no terminating zero.
        char* const end = writeDownloadTime(text, tenths[cell], GetParam().size < 0, U'.');
        EXPECT_EQ(std::string(text, end), GetParam().times[cell]) << "cell " << cell + 1;
    }
}

// Each name with the speed it stands for: a floppy's 1457664 bytes at each.
TEST(LineSpeeds, NameTheSpeedTheyTime) {
    // The four times differ, so a name paired with another line's speed shows.
    const std::array<std::pair<std::string_view, std::string>, 4> named{
        {{"14k4", "20.2"}, {"28k8", "10.1"}, {"ISDN 64k", "4.6"}, {"ISDN 128K", "2.4"}}};
    // Stops the test here if the counts differ, since the loop below indexes both arrays.
    ASSERT_EQ(LineSpeeds.size(), named.size());
    for (size_t cell = 0; cell < named.size(); ++cell) {
        EXPECT_EQ(LineSpeeds[cell].name, named[cell].first);
        EXPECT_EQ(downloadTime(1457664, LineSpeeds[cell].bytesPerMinute, U'.'), named[cell].second)
            << named[cell].first;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadTimes,
    testing::Values(
        TimesCase{"Zero", 0, {"0.0", "0.0", "0.0", "0.0"}},
        TimesCase{"Small", 500, {"0.0", "0.0", "0.0", "0.0"}},
        TimesCase{"WorkedExample", 123456, {"1.7", "0.9", "0.4", "0.2"}},
        TimesCase{"Floppy", 1457664, {"20.2", "10.1", "4.6", "2.4"}},
        TimesCase{"Large", 100000000, {"1388.9", "694.4", "312.5", "161.3"}},
        // Where the minutes take one digit more.
        TimesCase{"NineMinutes", 712800, {"9.9", "5.0", "2.2", "1.1"}},
        TimesCase{"TenMinutes", 720000, {"10.0", "5.0", "2.3", "1.2"}},
        TimesCase{"NinetyNineMinutes", 7192800, {"99.9", "50.0", "22.5", "11.6"}},
        TimesCase{"HalfUpToAHundredMinutes", 7196400, {"100.0", "50.0", "22.5", "11.6"}},
        TimesCase{"AHundredMinutes", 7200000, {"100.0", "50.0", "22.5", "11.6"}},
        // 21600 / 144000 is 0.15 exactly: a half rounds away from zero.
        TimesCase{"ExactHalfAt28k8", 21600, {"0.3", "0.2", "0.1", "0.0"}},
        TimesCase{"ExactHalfAt14k4", 3600, {"0.1", "0.0", "0.0", "0.0"}},
        TimesCase{"ExactHalfAtIsdn64k", 16000, {"0.2", "0.1", "0.1", "0.0"}},
        TimesCase{"ExactHalfAtIsdn128k", 31000, {"0.4", "0.2", "0.1", "0.1"}},
        TimesCase{"JustBelowHalf", 21599, {"0.3", "0.1", "0.1", "0.0"}},
        TimesCase{"Negative", -21600, {"-0.3", "-0.2", "-0.1", "0.0"}},
        TimesCase{"Fraction", 1.2, {"0.0", "0.0", "0.0", "0.0"}},
        TimesCase{"FractionPastAHalf", 3600.5, {"0.1", "0.0", "0.0", "0.0"}},
        TimesCase{"FractionJustBelowAHalf", 3599.999, {"0.0", "0.0", "0.0", "0.0"}},
        TimesCase{"Tiny", 5e-324, {"0.0", "0.0", "0.0", "0.0"}},
        TimesCase{"JustBelowAnExabyte",
                  999999999999999872.0,
                  {"13888888888888.9", "6944444444444.4", "3125000000000.0", "1612903225806.5"}},
        // 14k4: an exact half that size * 10 in doubles loses.
        TimesCase{"ExactHalfOfABigSize",
                  30197548672995600.0,
                  {"419410398236.1", "209705199118.0", "94367339603.1", "48705723666.1"}},
        TimesCase{"HalfOfABigSize",
                  4503599627370495.5,
                  {"62549994824.6", "31274997412.3", "14073748835.5", "7263870366.7"}},
        TimesCase{"Exabyte", 1e18, {"?", "?", "?", "?"}},
        TimesCase{"NegativeExabyte", -1e18, {"?", "?", "?", "?"}},
        TimesCase{"Largest", std::numeric_limits<double>::max(), {"?", "?", "?", "?"}},
        TimesCase{"Infinite", std::numeric_limits<double>::infinity(), {"?", "?", "?", "?"}},
        TimesCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), {"?", "?", "?", "?"}}),
    test::CaseName());

// Digits before the exponent do not rescue the number: 1e-10 times 1e99999 is still far beyond a
// double. 400 nines overflow with no exponent at all, and the sign is kept.
TEST(SizeValue, OverflowAndManyZerosBeforeIt) {
    EXPECT_EQ(sizeValue(U"0.0000000001e99999"), std::numeric_limits<double>::max());
    EXPECT_EQ(sizeValue(U"-" + std::u32string(400, U'9')), -std::numeric_limits<double>::max());
}

TEST(DownloadTime, UsesTheDecimalMarkGiven) {
    // The mark is a whole character, not a byte, so it may lie beyond ASCII as in the next check.
    EXPECT_EQ(downloadTime(123456, 72000, U','), "1,7");
    EXPECT_EQ(downloadTime(100000000, 72000, U'\u066b'), "1388\u066b9");
}

// Whole sizes take a shorter way than fractions; both must give the exact quotient
// rounded with halves up, which 128-bit arithmetic gives here directly.
TEST(DownloadTenths, WholeSizesAreExactUpToTheLargestTimedSize) {
    // 3600 and 21600 are exact halves at 14k4 and 28k8, with 3599 just below the first. From 2^53
    // on a double no longer holds every whole number, though it holds both listed here.
    std::vector<uint64_t> sizes = {
        0, 1, 3599, 3600, 21600, 35999, 36000, 999999999999999872ULL, 1ULL << 53, (1ULL << 53) + 2};
    // A fixed start gives the same sizes on every run; the unsigned product wraps by design.
    uint64_t state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The remainder is taken before the second shift, which then moves it right by 0 to 59
        // bits. The sizes so range from nearly 1e18 down to 0 or 1, instead of crowding at the
        // top.
        sizes.push_back((state >> 4) % 1000000000000000000ULL >> (i % 60));
    }
    for (const uint64_t listed : sizes) {
        // The size as the reader holds it; above 2^53 the nearest double.
        const double size = static_cast<double>(listed);
        // Rounding to a double can raise a size to the limit, so the double is compared and not
        // the listed number.
        if (size >= LargestTimedSize) {
            continue;
        }
        // Taken from the double, since that is the size downloadTenths is given.
        const auto whole = static_cast<unsigned __int128>(static_cast<uint64_t>(size));
        for (const LineSpeed& speed : LineSpeeds) {
            const uint32_t divisor = speed.bytesPerMinute;
            // Adding half of the doubled divisor rounds halves up: at 72000, 3600 gives 144000 /
            // 144000 = 1 and 3599 gives 143980 / 144000 = 0. Near 1e18 the product by 20 no longer
            // fits 64 bits, hence the wider type.
            const auto expected = static_cast<uint64_t>((whole * 20 + divisor) / (2 * divisor));
            EXPECT_EQ(downloadTenths(size, divisor), std::optional<uint64_t>(expected))
                << listed << " at " << divisor;
        }
    }
}

}  // namespace
}  // namespace kolvane
