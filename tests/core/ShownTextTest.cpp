/*
 * Holds shownText to its rule: controls, line and paragraph separators, direction marks and bytes
 * that are not valid UTF-8 come out as \xNN in upper-case hex, and other text stays. Each case
 * goes through one parameterised test, which also passes the expected text through again.
 * shownLines is checked apart, since it differs in keeping line feeds.
 */
#include "core/text/ShownText.h"

#include <gtest/gtest.h>

#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using namespace std::string_literals;
using test::PrintTo;

struct ShownCase {
    const char* name;
    // A std::string rather than a char pointer, since one case holds a NUL, which would end the
    // text early.
    std::string text;
    std::string shown;
};

class ShownTexts : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownTexts, ShowEveryControlAsBytesAndKeepThePrintable) {
    // A backslash is not escaped, so the four characters \x1B in a text look the same as an escape
    // byte once shown.
    EXPECT_EQ(shownText(GetParam().text), GetParam().shown);
    // What is shown is shown again as it is, so that a text may pass twice.
    EXPECT_EQ(shownText(GetParam().shown), GetParam().shown);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\x9b" followed
// by 2J would be read as \x9b2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownTexts,
    testing::Values(ShownCase{"Plain", "GAME1.ZIP has 9 characters", "GAME1.ZIP has 9 characters"},
                    ShownCase{"AccentsAndCyrillic",
                              "caf\xc3\xa9 \xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb \\x1B",
                              "caf\xc3\xa9 \xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb \\x1B"},
                    ShownCase{"BoxDrawingAndEmoji", "\xe2\x94\x82 \xf0\x9f\x98\x80",
                              "\xe2\x94\x82 \xf0\x9f\x98\x80"},
                    ShownCase{"ClipboardOsc", "A\x1b]52;c;cm0gLXJmIH4=\x07.ZIP",
                              "A\\x1B]52;c;cm0gLXJmIH4=\\x07.ZIP"},
                    ShownCase{"ClearScreen", "\x1b[2J\x1b[H", "\\x1B[2J\\x1B[H"},
                    ShownCase{"LineEnds", "a\nb\rc\r\n", "a\\x0Ab\\x0Dc\\x0D\\x0A"},
                    ShownCase{"TabBackspaceNulDelete", "a\tb\x08\0\x7f"s, "a\\x09b\\x08\\x00\\x7F"},
                    ShownCase{"C1AsUtf8",
                              "\xc2\x9b"
                              "2J \xc2\x85",
                              "\\xC2\\x9B2J \\xC2\\x85"},
                    ShownCase{"NoBreakSpaceStays", "\xc2\xa0", "\xc2\xa0"},
                    ShownCase{"LineAndParagraphSeparators",
                              "a\xe2\x80\xa8"
                              "b\xe2\x80\xa9",
                              "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9"},
                    ShownCase{"DirectionOverrides",
                              "\xe2\x80\xae"
                              "exe.txt\xe2\x81\xa9",
                              "\\xE2\\x80\\xAEexe.txt\\xE2\\x81\\xA9"},
                    ShownCase{"Cp437Bytes", "caf\x82 \xb3", "caf\\x82 \\xB3"},
                    ShownCase{"CutSequence", "ab\xd0", "ab\\xD0"},
                    ShownCase{"OverlongSlash", "\xc0\xaf", "\\xC0\\xAF"},
                    ShownCase{"Surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"}),
    test::CaseName());

// Only the line feed is spared: the CR before it still becomes \x0D.
TEST(ShownLines, KeepTheirLineFeedsAlone) {
    EXPECT_EQ(shownLines("Some pages could not be written:\n/srv/\x1b[2J.html: x\r\n"),
              "Some pages could not be written:\n/srv/\\x1B[2J.html: x\\x0D\n");
}

}  // namespace
}  // namespace kolvane
