// The colour and cursor codes the lenient reading leaves out of a list's lines, the
// look-alikes of ordinary text that it keeps, and the colours the codes give the text.
#include "core/text/ColourCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct ColourCase {
    const char* name;
    std::string line;
    // The line without its codes, each mark before its text as [foreground/background]
    // in palette numbers, "[14]" with no background, "[/1]" with no foreground, "[]"
    // back to the page's own colours.
    std::string expected;
};

std::string withMarks(const std::string& text, const std::vector<ColourMark>& marks) {
    std::string shown;
    size_t at = 0;
    for (const ColourMark& mark : marks) {
        shown += text.substr(at, mark.at - at) + "[";
        if (mark.colour.foreground != TextColour::PageOwn) {
            shown += std::to_string(mark.colour.foreground);
        }
        if (mark.colour.background != TextColour::PageOwn) {
            shown += "/" + std::to_string(mark.colour.background);
        }
        shown += "]";
        at = mark.at;
    }
    return shown + text.substr(at);
}

// Lines are looked at a block of bytes at a time, the last block overlapping the one
// before: a code in each place of lines of every length around the blocks' widths,
// and each of the bytes a code starts with where it starts none.
TEST(ColourCodesInBlocks, FoundWhereverTheyStand) {
    for (const std::string& code : std::vector<std::string>{"|07", "@X1F", "\x1b[1m",
                                                            "\x01"
                                                            "A"}) {
        for (size_t length = code.size() + 1; length <= 50; ++length) {
            for (size_t at = 1; at + code.size() <= length; ++at) {
                std::string line(length, 'x');
                line.replace(at, code.size(), code);
                std::string dropped = line;
                ASSERT_TRUE(hasColourCodes(line)) << line;
                ASSERT_TRUE(dropColourCodes(dropped)) << line;
                ASSERT_EQ(dropped, std::string(length - code.size(), 'x')) << line;
            }
        }
    }
    for (size_t length = 1; length <= 50; ++length) {
        std::string line(length, 'x');
        line.back() = '|';   // no digits after it
        line.front() = '@';  // no X after it
        if (length > 2) {
            line[length / 2] = '\t';  // a control byte that starts no code
        }
        ASSERT_FALSE(hasColourCodes(line)) << line;
    }
}

class CodeColours : public testing::TestWithParam<ColourCase> {};

TEST_P(CodeColours, MarkWhereTheColourChanges) {
    const ColourCase& c = GetParam();
    std::string line = c.line;
    std::vector<ColourMark> marks{{3, {1, 2}}};  // left from a line before
    dropColourCodes(line, marks);
    EXPECT_EQ(withMarks(line, marks), c.expected);
    // Dropping alone leaves the same text.
    std::string dropped = c.line;
    dropColourCodes(dropped);
    EXPECT_EQ(line, dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeColours,
    testing::Values(
        // AVATAR: the attribute's low half the foreground, then the background, and its
        // blink bit (or ^V^B) the bright backgrounds.
        ColourCase{"AvatarAttribute", "Disk \x16\x01\x1eTools \x16\x01\x07rest",
                   "Disk [14/1]Tools [7/0]rest"},
        ColourCase{"AvatarBlink",
                   "\x16\x01\x9f"
                   "A\x16\x01\x17x\x16\x02y",
                   "[15/9]A[7/1]x[7/9]y"},
        ColourCase{"AvatarLaterCodeAtThePlaceWins", "\x16\x01\x0e\x16\x01\x07x", "[7/0]x"},
        ColourCase{"AvatarCursorIsNoColour",
                   "a\x16\x07"
                   "b\x16\x08\x05\x0a"
                   "c",
                   "abc"},
        ColourCase{"AvatarCutAtTheLineEnd", "end\x16\x01", "end"},
        // ANSI: its own order of the eight colours, bold and 90-97 the bright ones.
        ColourCase{"AnsiColourAndReset", "\x1b[1;33mBright\x1b[0m text", "[14]Bright[] text"},
        ColourCase{"AnsiBackgroundAndDefaults", "\x1b[31;44mx\x1b[39my\x1b[49mz", "[4/1]x[/1]y[]z"},
        ColourCase{"AnsiBoldAfterTheColour", "\x1b[34m\x1b[1mhi\x1b[22mlo", "[9]hi[1]lo"},
        ColourCase{"AnsiBrightNumbers", "\x1b[92;104mok", "[10/9]ok"},
        ColourCase{"AnsiEmptyResets", "\x1b[35mx\x1b[my", "[5]x[]y"},
        ColourCase{"AnsiExtendedColoursSkipped", "\x1b[38;5;31;32mx\x1b[48;2;40;41;42;7my",
                   "[2]xy"},
        ColourCase{"AnsiCursorAndPrivateAreNoColour", "\x1b[2J\x1b[?5mx\x1b[1Ay", "xy"},
        ColourCase{"AnsiCutAtTheLineEnd", "Cut \x1b[1;3", "Cut "},
        ColourCase{"AnsiResetAtTheEndLeavesNoMark", "\x1b[31mred\x1b[0m", "[4]red"},
        // @X: background digit (its high bit blinking), then foreground.
        ColourCase{"AtX", "@X1Eyellow @X07grey @X9Fx", "[14/1]yellow [7/0]grey [15/9]x"},
        ColourCase{"AtXLookAlikes", "sysop@XENIX.org @X1 @x0F", "sysop@XENIX.org @X1 @x0F"},
        // Pipes: 00-15 the foreground, 16-23 the background.
        ColourCase{"Pipes", "|09Blue |15white|23|00 end", "[9]Blue [15]white[0/7] end"},
        ColourCase{"PipeLookAlikes", "Win|95|98 ok 10|20", "Win|95|98 ok 10|20"},
        // Ctrl-A: letters the foreground in either case, digits the background in ANSI's
        // order, H bright until N; other letters no colour.
        ColourCase{"CtrlA",
                   "\x01r\x01hred \x01"
                   "Bblue\x01"
                   "4on \x01nplain",
                   "[12]red [9]blue[9/1]on []plain"},
        ColourCase{"CtrlABrightWithoutColour", "\x01hBold \x01Lclear", "Bold clear"},
        ColourCase{"CtrlACutAtTheLineEnd", "end\x01", "end"},
        ColourCase{"PlainText", "TOOLS.ZIP  Handy | v2 @ home", "TOOLS.ZIP  Handy | v2 @ home"}),
    test::CaseName());

// A part of a line, in runs of one colour: the colour at its start comes from marks
// before it, and a run ends where the part does.
TEST(ColourRuns, PartOfALineStartsInTheColourBeforeIt) {
    const std::vector<ColourMark> marks{{2, {14, -1}}, {6, {}}, {9, {4, 1}}};
    std::vector<std::string> runs;
    forColourRuns(marks, 4, 7, [&](size_t at, size_t length, TextColour colour) {
        runs.push_back(std::to_string(at) + "+" + std::to_string(length) + ":" +
                       std::to_string(colour.foreground) + "/" + std::to_string(colour.background));
    });
    EXPECT_EQ(runs, (std::vector<std::string>{"0+2:14/-1", "2+3:-1/-1", "5+2:4/1"}));
}

}  // namespace
}  // namespace kolvane
