// Lists as uploaders and old tools leave them: NUL bytes, broken UTF-8 among CP437,
// control characters, markup and script, a line of 100 MB, a million lines. Every
// page stays within its fixed markup (no markup from a list reaches it), is plain
// ASCII with CR LF line ends, and counts every entry line.
#include <gtest/gtest.h>

#include <functional>

#include "core/settings/AreaNumbers.h"
#include "tests/fault/BatchRun.h"
#include "tests/fault/FaultBoard.h"
#include "tests/fuzz/AreaPageCheck.h"
#include "tests/fuzz/ListLines.h"
#include "tests/support/NamedCases.h"

namespace kolvane::test {
namespace {

using test::PrintTo;

struct HostileList {
    const char* name;
    std::function<std::string()> make;
    std::string formats;  // one area per letter; "x" is no format
};

std::string nulBytes() {
    using namespace std::string_literals;
    return "NUL\0NAME.ZIP desc with \0 inside\r\n"s + "\0\r\n"s +
           "                               |\0 after the bar\r\n"s + " +\0\0\r\n"s +
           "PLAIN.ZIP    after the NULs\r\n"s;
}

std::string brokenUtf8AmongCp437() {
    return "CAF\xC3\x89.ZIP     caf\xC3\xA9 \xE2\x94\x80 valid UTF-8\r\n"
           "NA\x8BVE.ZIP     na\x8Bve in CP437 \xB0\xB1\xB2 \xC9\xCD\xBB\r\n"
           "MIXED.ZIP    \xC3\xA9 then a lone \x82 byte\r\n"
           "OVERLONG.ZIP \xC0\x80 \xE0\x80\x80\r\n"
           "SURROGATE.ZIP\xED\xA0\x80\r\n"
           "BEYOND.ZIP   \xF4\x90\x80\x80 \xF8\x88\x80\x80\x80\r\n"
           "CUT.ZIP      \xE2\x94\r\n"
           "\xFF\xFE\xFD\r\n"
           " +\xE2\x94\x82 box \xB3 mixed\r\n";
}

std::string controlCharacters() {
    std::string list;
    for (int c = 1; c < 32; ++c) {
        if (c == '\n' || c == '\r' || c == 26) {
            continue;
        }
        const char control = static_cast<char>(c);
        list += std::string("CTRL") + control + ".ZIP    desc " + control +
                " \x1B[1;31mred\x1B[0m\x7F\x08\r\n";
    }
    list += "\t\tTABS.ZIP  tabs are columns\r\n";
    list += "LAST.ZIP     the last entry\r\n\x1A";
    list += "HIDDEN.ZIP   after Ctrl-Z, never shown\r\n";
    return list;
}

std::string markupAndScript() {
    return "<SCRIPT>.JS  <script>alert('x')</script>\r\n"
           "\"><IMG.ZIP   \"><img src=x onerror=alert(1)>\r\n"
           "A&B.ZIP      Tom & Jerry &amp; &lt;b&gt; &#60;script&#62; &#x3C;\r\n"
           "X#Y?Z%20.ZIP <<< GREAT GAME >>>\r\n"
           " +<b>continued</b> <!-- comment -->\r\n"
           " ><a href=\"javascript:alert(1)\">click</a>\r\n"
           "                               |</table></BODY></HTML>\r\n"
           "                               <iframe src=//evil.example>\r\n"
           "<!DOCTYPE x>\r\n"
           "]]><![CDATA[ \r\n"
           "EXT.ZIP      <b>12> <i>date</i>  <u>desc</u>\r\n"
           "</center></FONT></B></tr></td></table></table><p>\r\n";
}

// One entry whose description is 100 MB of text with markup and non-ASCII in it.
std::string hundredMegabyteLine() {
    const std::string piece = "text <b>&amp; \"quoted\" caf\xC3\xA9 \xE2\x94\x80 ";
    std::string list = "HUGE.ZIP      123456 01-Sep-97  ";
    list.reserve(100 * 1024 * 1024 + 200);
    while (list.size() < 100 * 1024 * 1024) {
        list += piece;
    }
    list += "\r\nAFTER.ZIP        42 02-Sep-97  the entry after it\r\n";
    return list;
}

// A million lines of every kind: entries, continuations in three forms, blanks.
std::string millionLines() {
    std::string list;
    for (int k = 0; k < 100000; ++k) {
        std::string name = "F" + std::to_string(k) + ".ZIP";
        name.resize(13, ' ');
        list += name + "entry <" + std::to_string(k) + ">\r\n";
        list += "                               | bar form\r\n";
        list += "                               column form\r\n";
        list += " +plus form\r\n";
        list += " >arrow form\r\n";
        list += "\r\n";
        list += " \r\n";
        list += "   \r\n";
        list += "  \r\n";  // two blanks: an entry
        list += "A\r\n";
    }
    return list;
}

class HostileListText : public testing::TestWithParam<HostileList> {};

TEST_P(HostileListText, PagesHoldOnlyTheirFixedMarkupAndCountEveryEntry) {
    const HostileList& param = GetParam();
    const std::string list = param.make();
    size_t entryLines = 0;
    for (const std::string& line : fuzz::splitLines(list, true)) {
        entryLines += fuzz::isEntryLine(line) ? 1 : 0;
    }

    std::vector<BoardArea> areas;
    for (char format : param.formats) {
        areas.push_back({std::string("Area ") + format, std::string(1, format), list});
    }
    FaultBoard board(areas);
    const BatchRun run = runBatch(board.appFolder());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    for (size_t k = 0; k < areas.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        SCOPED_TRACE("format " + areas[k].format);
        fuzz::AreaPageShape shape;
        shape.areaName = areas[k].name;
        shape.virtualPath = "/files/" + areaNumberText(number) + "/";
        shape.details = areas[k].format == "E" || areas[k].format == "L";
        fuzz::AreaPageFacts facts;
        const std::string page = readFile(board.page(areaPageFileName(number)));
        EXPECT_EQ(fuzz::checkAreaPage(page, shape, facts), "");
        EXPECT_EQ(facts.footCount, static_cast<long long>(entryLines));
        EXPECT_EQ(facts.anchorNumbers.size(), entryLines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileListText,
    testing::Values(HostileList{"NulBytes", nulBytes, "xNEL"},
                    HostileList{"BrokenUtf8AmongCp437", brokenUtf8AmongCp437, "xNEL"},
                    HostileList{"ControlCharacters", controlCharacters, "xNEL"},
                    HostileList{"MarkupAndScript", markupAndScript, "xNEL"},
                    HostileList{"HundredMegabyteLine", hundredMegabyteLine, "E"},
                    HostileList{"MillionLines", millionLines, "N"}),
    test::CaseName());

}  // namespace
}  // namespace kolvane::test
