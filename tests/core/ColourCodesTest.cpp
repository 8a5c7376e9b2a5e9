// The colour and cursor codes the lenient reading leaves out of a list's lines, and
// the look-alikes of ordinary text that it keeps.
#include "core/text/ColourCodes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;

struct CodeCase {
    const char* name;
    std::string line;
    std::string expected;  // the line without its codes
};

class ColourCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(ColourCodes, LeavesOutTheCodesAndKeepsTheText) {
    const CodeCase& c = GetParam();
    std::string line = c.line;
    const bool dropped = dropColourCodes(line);
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(dropped, c.line != c.expected);
    EXPECT_EQ(hasColourCodes(c.line), dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourCodes,
    testing::Values(
        // AVATAR: the attribute byte goes too, whatever it is (a letter, DLE, zero).
        CodeCase{"AvatarAttribute",
                 "TOOL.ZIP     \x16\x01\x0f"
                 "Disk tools",
                 "TOOL.ZIP     Disk tools"},
        CodeCase{"AvatarAttributeLetter",
                 "\x16\x01"
                 "OGreat \x16\x01\x10game",
                 "Great game"},
        CodeCase{"AvatarAttributeZero", std::string("A\x16\x01\0B", 5), "AB"},
        CodeCase{"AvatarBlinkAndCursor", "\x16\x02New!\x16\x07 \x16\x08\x05\x0aHere", "New! Here"},
        CodeCase{"AvatarScrollAndAreas",
                 "a\x16\x0a\x01\x02\x03\x04\x05"
                 "b\x16\x0c\x07\x02\x03"
                 "c\x16\x0d\x07x\x02\x03"
                 "d",
                 "abcd"},
        CodeCase{"AvatarPatternRepeat", "x\x16\x19\x02-=\x28y", "xy"},
        CodeCase{"AvatarCutAtTheLineEnd", "end\x16\x01", "end"},
        CodeCase{"AvatarRepeat", "Line\x19-\x28 end", "Line end"},
        // ANSI.
        CodeCase{"AnsiColour", "\x1b[1;33mBright\x1b[0m text", "Bright text"},
        CodeCase{"AnsiCursor", "\x1b[2J\x1b[10;5HAt \x1b[Kplace", "At place"},
        CodeCase{"AnsiPrivateMode", "\x1b[?25lHidden", "Hidden"},
        CodeCase{"AnsiUnfinished", "Cut \x1b[1;3", "Cut "},
        // @X, pipe and Ctrl-A codes.
        CodeCase{"AtXCodes", "@X0FWhite @X1ablue", "White blue"},
        CodeCase{"AtXLookAlikes", "mail sysop@XENIX.org or @X1 or @x0F",
                 "mail sysop@XENIX.org or @X1 or @x0F"},
        CodeCase{"PipeCodes", "|09Blue |15white|23|00 end", "Blue white end"},
        CodeCase{"PipeCodesBackToBack", "|09|15Text", "Text"},
        CodeCase{"PipeNumbersAboveTheColours", "Win|95|98 ok", "Win|95|98 ok"},
        CodeCase{"PipeAfterADigit", "sizes 10|20 and 3|05", "sizes 10|20 and 3|05"},
        CodeCase{"PipeBarOfAContinuation", "                               |12 levels",
                 "                               |12 levels"},
        CodeCase{"PipeBarWithBlank", "                               | 12 levels",
                 "                               | 12 levels"},
        CodeCase{"PipeAfterTheBar", "   | |14More levels", "   | More levels"},
        CodeCase{"PipeInColumnOne", "|14GAME.ZIP  A game", "GAME.ZIP  A game"},
        CodeCase{"CtrlACodes",
                 "\x01"
                 "hBold \x01nplain \x01"
                 "4on blue",
                 "Bold plain on blue"},
        CodeCase{"CtrlAAlone", "end\x01", "end"},
        // Text without codes.
        CodeCase{"PlainText", "TOOLS.ZIP    Handy tools | v2 @ home",
                 "TOOLS.ZIP    Handy tools | v2 @ home"},
        CodeCase{"HighBytesKept", "CAF\x90.ZIP   D\x82j\xa0 vu", "CAF\x90.ZIP   D\x82j\xa0 vu"}),
    test::CaseName());

}  // namespace
}  // namespace kolvane
