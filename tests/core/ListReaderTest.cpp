/*
 * Tests the writing of an area's file list as HTML, from list bytes to the finished page text. The
 * fixture writes the bytes to list.bbs, opens them as a LineSource, has AreaPage write the entries
 * through a PageWriter into a StringFile and returns text and count. The last entry's name goes
 * from one read to the next through lastEntryName, since separators depend on it. Worked examples
 * compare whole pages; tables use helpers that split a page into lines and pick fields by
 * position. The last table checks that ListEntries finds the same last name without writing.
 */
#include "core/site/AreaPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/StringFile.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::PrintTo;
using test::StringFile;
using test::TempFolder;

// Written in front of each entry and for a blank list line, so a blank line before an entry gives
// two in a row.
const std::string Closer = std::string(EntryCloserLine) + "\r\n";
// The prefix of the two continuation forms that go by column; 30 blanks are one too few and make
// the line an entry.
const std::string Blanks31(31, ' ');

struct Listing {
    std::string page;
    // What writeAreaEntries returned: the number of entries, without continuation and blank lines.
    int count = 0;
};

// Reads one list as the run does and keeps what was written.
class ListReaderTest : public testing::Test {
protected:
    // Sets the format and the separators for this read; the other settings of area stay as the
    // test left them.
    Listing read(std::string_view listBytes, std::optional<ListFormat> format,
                 bool separateArchives = false) {
        area.format = format;
        area.separateArchives = separateArchives;
        return readArea(listBytes);
    }

    // Reads with area as it stands, for tests that set it up by hand. The list file stays in the
    // folder, so a test can open it again.
    Listing readArea(std::string_view listBytes) {
        folder.write("list.bbs", listBytes);
        LineSource list;
        EXPECT_TRUE(list.open(folder / "list.bbs", LineSource::CtrlZ::EndsTheFile).isOk());
        StringFile file;
        Listing listing;
        {
            // The writer has its own block: it is flushed and gone before file.text is read, so no
            // buffered text is missing from the page.
            PageWriter page(file);
            // Must come before the entries are written, because the first separator depends on
            // comparing the first entry with this name.
            reader.continueAfter(lastEntryName);
            listing.count = reader.writeAreaEntries(list, page, area);
            // Kept in the fixture so that the next read goes on from here, as with areas that
            // follow each other.
            lastEntryName = reader.lastEntryName();
            EXPECT_TRUE(page.flush().isOk());
        }
        listing.page = file.text;
        return listing;
    }

    TempFolder folder;
    AreaPage reader;
    // The defaults: links under /files/, no format, no separators, a point as decimal mark,
    // default reading settings and no files folder to compare with.
    AreaListing area{"/files/", std::nullopt, false, U'.', {}, nullptr};
    std::u32string lastEntryName;
};

// Splits at CR LF and drops it. The line end closes a line, so a page of two closed lines gives
// two strings, without an empty third, and an empty page gives none.
std::vector<std::string> linesOf(const std::string& page) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < page.size()) {
        size_t end = page.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CR LF";
        lines.push_back(page.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST_F(ListReaderTest, ExtendedWorkedExample) {
    const Listing listing = read(
        crlfLines({"GAME1.ZIP      123456 01-Sep-97  A nice game", Blanks31 + "| with two levels"}),
        ListFormat::Extended, /*separateArchives=*/true);
    EXPECT_EQ(listing.count, 1);
    // With separators on, the first entry gets a rule although none came before. The blank after
    // the bar is kept, the text is lower-cased, so Sep becomes sep, and the size keeps the leading
    // blank of its seven columns.
    EXPECT_EQ(
        listing.page,
        Closer + "<hr>\r\n" +
            crlfLines({
                R"(<A NAME=" 1 "></A><TABLE WIDTH="100%" CELLSPADDING=0 CELLSPACING=0 BORDER=3>)",
                R"(<TR>)",
                R"(<TD WIDTH="20%" ROWSPAN=4><A HREF="/files/game1.zip">)",
                R"(<A HREF="/files/game1.zip"><FONT FACE=ARIAL SIZE=3><B>game1.zip</B></FONT></A></TD>)",
                R"(<TR>)",
                R"(<TD VALIGN=TOP><TABLE WIDTH="100%"cellpadding=0 cellspacing=0 border=1><TR>)",
                R"(<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE="2">Date: <B>01-sep-97</B></FONT></TD>)",
                R"(<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE="2">Size: <B> 123456</B> Bytes.</FONT></TD>)",
                R"(<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE="2"><B>1.7</B> Min. At 14k4</FONT></TD>)",
                R"(<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE="2"><B>0.9</B> Min. At 28k8</FONT></TD>)",
                R"(<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE="2"><B>0.4</B> Min. At ISDN 64k</FONT></TD>)",
                R"(<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE="2"><B>0.2</B> Min. At ISDN 128K</FONT></TD></TR><PRE>)",
                R"(<TR><TD COLSPAN=10><FONT SIZE="3"><B><PRE><center>)",
                "a nice game",
                " with two levels",
            }));
}

// The columns after the name sit one further right, and the continuation uses another marker. Both
// reads number from 1 and leave separators off, so the pages are equal up to the last line. That
// line is swapped, because here the > form has no blank in front of its text.
TEST_F(ListReaderTest, FilesLstExampleIsTheSameEntryOneColumnFurther) {
    const Listing extended = read(
        crlfLines({"GAME1.ZIP      123456 01-Sep-97  A nice game", Blanks31 + "| with two levels"}),
        ListFormat::Extended);
    const Listing filesLst =
        read(crlfLines({"GAME1.ZIP       123456 01-Sep-97  A nice game", " >with two levels"}),
             ListFormat::FilesLst);
    EXPECT_EQ(filesLst.count, 1);
    const size_t lastLine = extended.page.rfind(" with two levels\r\n");
    ASSERT_NE(lastLine, std::string::npos);
    EXPECT_EQ(filesLst.page, extended.page.substr(0, lastLine) + "with two levels\r\n");
}

TEST_F(ListReaderTest, NormalWorkedExample) {
    const Listing listing = read(
        crlfLines({"PROJX_1.ZIP  Project X, disk 1 of 2", "PROJX_2.ZIP  Project X, disk 2 of 2",
                   " +           needs 4 MB of memory", "", "TOOLS.ZIP    Handy tools"}),
        ListFormat::Normal, /*separateArchives=*/true);
    // Builds the seven lines of an entry without detail cells. The closer and the rule are left
    // out, since they depend on what stands before the entry.
    auto entry = [](const char* number, const char* name, const char* description) {
        const std::string link = std::string("/files/") + name;
        return crlfLines({std::string(R"(<A NAME=")") + number +
                              R"("></A><TABLE WIDTH="100%" CELLSPADDING=0 CELLSPACING=0 BORDER=3>)",
                          "<TR>", R"(<TD WIDTH="20%" ROWSPAN=4><A HREF=")" + link + R"(">)",
                          R"(<A HREF=")" + link + R"("><FONT FACE=ARIAL SIZE=3><B>)" + name +
                              "</B></FONT></A></TD>",
                          "<TR>", R"(<TR><TD COLSPAN=10><FONT SIZE="3"><B><PRE><center>)",
                          description});
    };
    EXPECT_EQ(listing.count, 3);
    // projx_1 and projx_2 agree in their first five characters, so no rule stands between them.
    // The continuation keeps the 11 blanks after its plus. The empty line gives the first of the
    // two closers, tools.zip the second, and as its name differs a rule follows.
    EXPECT_EQ(listing.page, Closer + "<hr>\r\n" +
                                entry(" 1 ", "projx_1.zip", "project x, disk 1 of 2") + Closer +
                                entry(" 2 ", "projx_2.zip", "project x, disk 2 of 2") +
                                "           needs 4 mb of memory\r\n" + Closer + Closer +
                                "<hr>\r\n" + entry(" 3 ", "tools.zip", "handy tools"));
    EXPECT_EQ(lastEntryName, U"tools");  // what the next separator looks at
}

struct KindCase {
    const char* name;
    std::string line;
    LineKind kind;
    std::string carried;  // what a continuation line writes
};

class ListLineKinds : public ListReaderTest, public testing::WithParamInterface<KindCase> {};

TEST_P(ListLineKinds, SortsEveryLine) {
    const KindCase& c = GetParam();
    // The line is the whole list, so a continuation stands without an entry: its page is just the
    // carried text, and nothing is counted.
    const Listing listing = read(c.line + "\r\n", ListFormat::Normal);
    switch (c.kind) {
        case LineKind::Continuation:
            EXPECT_EQ(listing.page, c.carried + "\r\n");
            EXPECT_EQ(listing.count, 0);
            break;
        case LineKind::Blank:
            EXPECT_EQ(listing.page, Closer);
            EXPECT_EQ(listing.count, 0);
            break;
        case LineKind::Entry:
            EXPECT_TRUE(listing.page.starts_with(Closer + "<A NAME=\" 1 \">")) << listing.page;
            EXPECT_EQ(listing.count, 1);
            break;
        case LineKind::Text:
            FAIL() << "the exact reading has no text lines";
    }
}

// The exact forms turn on single characters. Zero, one or three blanks are a blank line, while
// two, four or thirty are an entry and thirty-one an empty continuation. The plus and greater
// markers must follow exactly one blank, the bar exactly 31; a bar further on is text. Carried
// text is escaped for HTML.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLineKinds,
    testing::Values(
        KindCase{"BarForm", Blanks31 + "| with two levels", LineKind::Continuation,
                 " with two levels"},
        KindCase{"BarFormEmpty", Blanks31 + "|", LineKind::Continuation, ""},
        KindCase{"ColumnForm", Blanks31 + "more text", LineKind::Continuation, "more text"},
        KindCase{"ColumnFormKeepsBlanks", Blanks31 + "  x |", LineKind::Continuation, "  x |"},
        KindCase{"ColumnFormBarLater", Blanks31 + " |x", LineKind::Continuation, " |x"},
        KindCase{"ExactlyThirtyOneBlanks", Blanks31, LineKind::Continuation, ""},
        KindCase{"PlusMarker", " +  needs dos", LineKind::Continuation, "  needs dos"},
        KindCase{"GreaterMarker", " >needs dos", LineKind::Continuation, "needs dos"},
        KindCase{"PlusAlone", " +", LineKind::Continuation, ""},
        KindCase{"BarAfterThirtyBlanks", std::string(30, ' ') + "|x", LineKind::Entry, ""},
        KindCase{"MarkerWithoutBlank", "+ more", LineKind::Entry, ""},
        KindCase{"MarkerAfterTwoBlanks", "  + more", LineKind::Entry, ""},
        KindCase{"Empty", "", LineKind::Blank, ""}, KindCase{"OneBlank", " ", LineKind::Blank, ""},
        KindCase{"ThreeBlanks", "   ", LineKind::Blank, ""},
        KindCase{"TwoBlanks", "  ", LineKind::Entry, ""},
        KindCase{"FourBlanks", "    ", LineKind::Entry, ""},
        KindCase{"ThirtyBlanks", std::string(30, ' '), LineKind::Entry, ""},
        KindCase{"TabIsNoBlank", "\t", LineKind::Entry, ""},
        KindCase{"OneLetter", "a", LineKind::Entry, ""},
        KindCase{"EscapedContinuation", " >see <http://x> & more", LineKind::Continuation,
                 "see &lt;http://x&gt; &amp; more"}),
    test::CaseName());

// The fields of the one entry on a page, as written.
struct Fields {
    std::string name;
    std::string link;
    std::string date;
    std::string size;
    std::vector<std::string> times;
    std::string description;
};

// Gives the text between open and the first close after it. A line without open gives a marker
// text that no case expects, so the comparison fails and shows why.
std::string between(const std::string& line, const std::string& open, const std::string& close) {
    const size_t start = line.find(open);
    if (start == std::string::npos) {
        return "<missing>";
    }
    const size_t end = line.find(close, start + open.size());
    return line.substr(start + open.size(), end - start - open.size());
}

Fields fieldsOf(const std::string& page) {
    const std::vector<std::string> lines = linesOf(page);
    Fields fields;
    EXPECT_GE(lines.size(), 8u);
    // EXPECT_GE does not stop the function, and the fatal checks cannot be used in one that
    // returns a value, so it leaves here before indexing too far.
    if (lines.size() < 8) {
        return fields;
    }
    fields.link = between(lines[3], "<TD WIDTH=\"20%\" ROWSPAN=4><A HREF=\"/files/", "\">");
    fields.name = between(lines[4], "<B>", "</B>");
    if (lines.size() == 15) {
        fields.date = between(lines[7], "Date: <B>", "</B>");
        fields.size = between(lines[8], "Size: <B>", "</B>");
        for (size_t i = 9; i < 13; ++i) {
            fields.times.push_back(between(lines[i], "<B>", "</B>"));
        }
    } else {
        EXPECT_EQ(lines.size(), 8u) << page;
    }
    EXPECT_EQ(lines[lines.size() - 2], R"(<TR><TD COLSPAN=10><FONT SIZE="3"><B><PRE><center>)");
    fields.description = lines.back();
    return fields;
}

struct CutCase {
    const char* name;
    std::optional<ListFormat> format;
    std::string line;
    std::string fileName;
    std::string description;
    std::string date = "";
    std::string size = "";
    std::string link = "";  // when it differs from the name
};

class ListCuts : public ListReaderTest, public testing::WithParamInterface<CutCase> {};

TEST_P(ListCuts, CutsTheFieldsByColumn) {
    const CutCase& c = GetParam();
    const Listing listing = read(c.line + "\r\n", c.format);
    EXPECT_EQ(listing.count, 1);
    const Fields fields = fieldsOf(listing.page);
    EXPECT_EQ(fields.name, c.fileName);
    EXPECT_EQ(fields.link, c.link.empty() ? c.fileName : c.link);
    EXPECT_EQ(fields.description, c.description);
    // Date, size and times are checked only for formats with detail cells; the others must write
    // no times at all.
    if (hasDetailCells(c.format)) {
        EXPECT_EQ(fields.date, c.date);
        EXPECT_EQ(fields.size, c.size);
        EXPECT_EQ(fields.times.size(), 4u);
    } else {
        EXPECT_TRUE(fields.times.empty());
    }
}

constexpr auto Normal = ListFormat::Normal;
constexpr auto Extended = ListFormat::Extended;
constexpr auto FilesLst = ListFormat::FilesLst;
constexpr std::nullopt_t NoFormat = std::nullopt;

// Columns count from 0. A Normal name is cut at 13, so averylongname1.zip loses "1.zip" to the
// description. Blanks at its end are dropped, but not below three characters: one letter keeps two
// blanks. Extended takes the size from 14 to 20, the date from 22 to 30 and the text from 33; in
// the line of 33 characters the x is at 32, so the description is empty. A tab is one column and
// is not dropped as a blank. In a link # becomes %23 and ? becomes %3F, while the shown name keeps
// both.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListCuts,
    testing::Values(
        CutCase{"NormalEntry", Normal, "PROJX_1.ZIP  Project X", "projx_1.zip", "project x"},
        CutCase{"NormalExactlyThirteen", Normal, "readme.txt   ", "readme.txt", ""},
        CutCase{"NormalBareName", Normal, "README.TXT", "readme.txt", ""},
        CutCase{"NormalLongNameRunsIntoDescription", Normal, "averylongname1.zip text",
                "averylongname", "1.zip text"},
        CutCase{"NormalEarlyDescriptionJoinsName", Normal, "abcdefghi  text here", "abcdefghi  te",
                "xt here"},
        CutCase{"OneLetterKeepsTwoBlanks", Normal, "a            desc", "a  ", "desc"},
        CutCase{"TwoLettersKeepOneBlank", Normal, "ab           desc", "ab ", "desc"},
        CutCase{"ThreeLettersLoseAllBlanks", Normal, "abc          desc", "abc", "desc"},
        CutCase{"BlanksInsideName", Normal, "my file.zip  desc", "my file.zip", "desc"},
        CutCase{"ThirteenBlanks", Normal, std::string(13, ' '), "   ", ""},
        CutCase{"TwentyBlanks", Normal, std::string(20, ' '), "   ", std::string(7, ' ')},
        CutCase{"TwoBlanks", Normal, "  ", "  ", ""},
        CutCase{"TabIsOneColumn", Normal, "a.zip\t\t\t\t\t\t\t\tdesc", "a.zip\t\t\t\t\t\t\t\t",
                "desc"},
        CutCase{"ExtendedExample", Extended, "GAME1.ZIP      123456 01-Sep-97  A nice game",
                "game1.zip", "a nice game", "01-sep-97", " 123456"},
        CutCase{"ExtendedTwentyTwo", Extended, "game1.zip      123456 ", "game1.zip", "", "",
                " 123456"},
        CutCase{"ExtendedDateCutShort", Extended, "game1.zip      123456 01-s", "game1.zip", "",
                "01-s", " 123456"},
        CutCase{"ExtendedThirtyThree", Extended, "game1.zip      123456 01-sep-97 x", "game1.zip",
                "", "01-sep-97", " 123456"},
        CutCase{"ExtendedBareName", Extended, "GAME1.ZIP", "game1.zip", "", "", ""},
        CutCase{"ExtendedSizeCutShort", Extended, "game1.zip      12", "game1.zip", "", "", " 12"},
        CutCase{"FilesLstExample", FilesLst, "GAME1.ZIP       123456 01-Sep-97  A nice game",
                "game1.zip", "a nice game", "01-sep-97", " 123456"},
        CutCase{"NoFormatWholeLine", NoFormat, "GAME1.ZIP    A nice game", "game1.zip",
                "game1.zip    a nice game"},
        CutCase{"LinkTargetEncoded", Normal, "WHAT#1?.ZIP  <<< GREAT >>>", "what#1?.zip",
                "&lt;&lt;&lt; great &gt;&gt;&gt;", "", "", "what%231%3F.zip"},
        CutCase{"NameEscaped", Normal, "A&B.ZIP      x", "a&amp;b.zip", "x"},
        CutCase{"DateAndSizeEscaped", Extended, "g.zip         \"<12>\"  <date> & ", "g.zip", "",
                "&lt;date&gt; &amp; ", "&quot;&lt;12&gt;&quot; "},
        // Columns count characters: the UTF-8 e-acute takes two bytes, one column.
        CutCase{"Utf8CountsCharacters", Extended,
                "CAF\xc3\x89.ZIP       123456 01-Sep-97  Caf\xc3\xa9 cr\xc3\xa8me", "caf&#233;.zip",
                "caf&#233; cr&#232;me", "01-sep-97", " 123456"},
        // Not UTF-8: CP437, where 0x90 is E-acute and 0x82 e-acute.
        CutCase{"Cp437CountsCharacters", Extended,
                "CAF\x90.ZIP       123456 01-Sep-97  \xc9\xcd\xcd\xbb caf\x82", "caf&#233;.zip",
                "&#9556;&#9552;&#9552;&#9559; caf&#233;", "01-sep-97", " 123456"}),
    test::CaseName());

TEST_F(ListReaderTest, SizeWithoutNumberGivesZeroTimes) {
    const Fields fields = fieldsOf(
        read(crlfLines({"game1.zip        n/a  01-sep-97  x"}), ListFormat::Extended).page);
    EXPECT_EQ(fields.times, (std::vector<std::string>{"0.0", "0.0", "0.0", "0.0"}));
}

// A mark beyond ASCII is written as a character reference, as any text beyond it.
TEST_F(ListReaderTest, TimesUseTheDecimalMarkOfTheArea) {
    const std::pair<char32_t, std::vector<std::string>> marks[] = {
        {U',', {"1,7", "0,9", "0,4", "0,2"}},
        {U'\u066B', {"1&#1643;7", "0&#1643;9", "0&#1643;4", "0&#1643;2"}}};
    for (const auto& [mark, times] : marks) {
        // read leaves decimalMark alone, so the loop sets it before each read. U+066B is 1643 in
        // decimal, the number in the expected reference.
        area.decimalMark = mark;
        const Fields fields = fieldsOf(
            read(crlfLines({"game1.zip      123456 01-sep-97  x"}), ListFormat::Extended).page);
        EXPECT_EQ(fields.times, times);
    }
}

TEST_F(ListReaderTest, ShortLinesAreEntriesAndTheListGoesOn) {
    // README.TXT has 10 characters, fewer than the 13 of the name columns, and x has one; both
    // still count, and the line between them is read in full.
    const Listing normal =
        read(crlfLines({"README.TXT", "TOOLS.ZIP    Handy tools", "x"}), ListFormat::Normal);
    EXPECT_EQ(normal.count, 3);
    EXPECT_NE(normal.page.find("<B>tools.zip</B>"), std::string::npos);
    EXPECT_NE(normal.page.find("\r\nhandy tools\r\n"), std::string::npos);
    EXPECT_NE(normal.page.find("<A NAME=\" 3 \">"), std::string::npos);

    const Listing extended = read(
        crlfLines({"game1.zip      123456 ", "short.zip", "game2.zip      654321 02-Jan-98  Two"}),
        ListFormat::Extended);
    EXPECT_EQ(extended.count, 3);
    EXPECT_NE(extended.page.find("Size: <B> 654321</B>"), std::string::npos);
    EXPECT_NE(extended.page.find("\r\ntwo\r\n"), std::string::npos);
}

TEST_F(ListReaderTest, EmptyListWritesNothing) {
    // Separators are on, yet neither a closer nor a rule is written, as both come with a line of
    // the list.
    const Listing listing = read("", ListFormat::Normal, true);
    EXPECT_EQ(listing.page, "");
    EXPECT_EQ(listing.count, 0);
    EXPECT_EQ(lastEntryName, U"");
}

TEST_F(ListReaderTest, CountIsTheNumberOfEntryLines) {
    const std::string entries =
        crlfLines({"a.zip        one", "b.zip        two", "c.zip        three"});
    EXPECT_EQ(read(entries, ListFormat::Normal).count, 3);
    EXPECT_EQ(read(entries + crlfLines({" +more", Blanks31 + "|more"}), ListFormat::Normal).count,
              3);
    // A last line without its line end is read whole.
    EXPECT_EQ(read(entries + "d.zip        four", ListFormat::Normal).count, 4);
}

TEST_F(ListReaderTest, BlankLinesWriteCloserLinesAndTakeNoNumber) {
    const Listing listing =
        read(crlfLines({"a.zip        one", "", "b.zip        two", " ", "c.zip  three", ""}),
             ListFormat::Normal);
    EXPECT_EQ(listing.count, 3);
    const std::vector<std::string> lines = linesOf(listing.page);
    // Three entries and three blank lines write one closer each. The list ends in a blank line, so
    // a closer is also the last line of the page.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), EntryCloserLine), 6);
    EXPECT_EQ(lines.back(), EntryCloserLine);
    EXPECT_NE(listing.page.find("<A NAME=\" 2 \"></A>"), std::string::npos);
    EXPECT_NE(listing.page.find("<A NAME=\" 3 \"></A>"), std::string::npos);
}

TEST_F(ListReaderTest, ContinuationsBeforeTheFirstEntryBelongToNone) {
    const Listing listing =
        read(crlfLines({" >header line", "a.zip        one"}), ListFormat::Normal);
    // 13 is the 11 characters of the text and its CR LF. The closer of the first entry comes after
    // them, so the text stands above that entry.
    EXPECT_EQ(listing.page.substr(0, 13 + Closer.size()), "header line\r\n" + Closer);
    EXPECT_EQ(listing.count, 1);
}

TEST_F(ListReaderTest, UpperCaseIsWrittenInLowerCase) {
    const Listing listing = read(
        crlfLines({"GAME.ZIP     THE GAME \xc3\x80 \xc3\x97", " +SEE ALSO"}), ListFormat::Normal);
    EXPECT_NE(listing.page.find("HREF=\"/files/game.zip\""), std::string::npos);
    // U+00C0 is lowered, the multiplication sign U+00D7 is no letter.
    EXPECT_NE(listing.page.find("\r\nthe game &#224; &#215;\r\nsee also\r\n"), std::string::npos);
}

TEST_F(ListReaderTest, VirtualPathIsTheOperatorsTextUnchanged) {
    // The & must reach the page as it is, while the same character in a file name is escaped.
    area.virtualPath = "/a&b/";
    const Listing listing = read(crlfLines({"x.zip        y"}), ListFormat::Normal);
    EXPECT_NE(listing.page.find("<A HREF=\"/a&b/x.zip\">"), std::string::npos);
}

// An uploader's file name cannot make a link to a script, another host or a folder
// above the area's; the operator's virtual path stays as stored. A description
// beyond ASCII makes the line go the wide way through the reader.
TEST_F(ListReaderTest, LinksFromFileNamesStayUnderTheVirtualPath) {
    struct LinkCase {
        std::string virtualPath;
        std::string name;
        std::string href;
    };
    // In the part that comes from the file name a colon becomes %3A, a slash %2F and a backslash
    // %5C, so the name stays one path segment. The slashes and colons of the virtual path are left
    // alone.
    const LinkCase cases[] = {
        {"", "javascript:al", "javascript%3Aal"},
        {"", "//evil.com/x", "%2F%2Fevil.com%2Fx"},
        {"", "\\\\evil\\x", "%5C%5Cevil%5Cx"},
        {"/", "/evil.com/x", "/%2Fevil.com%2Fx"},
        {"/", "../../up.zip", "/..%2F..%2Fup.zip"},
        {"http://host/a:b/", "c:d.zip", "http://host/a:b/c%3Ad.zip"},
    };
    for (const LinkCase& c : cases) {
        for (const char* description : {"plain", "caf\xC3\xA9"}) {
            SCOPED_TRACE(c.name + " " + description);
            area.virtualPath = c.virtualPath;
            std::string name = c.name;
            // Pads the name to the 13 name columns so that the description starts where a Normal
            // list has it; the longest name here has 13 characters already.
            name.resize(13, ' ');
            const Listing listing = read(crlfLines({name + description}), ListFormat::Normal);
            EXPECT_NE(listing.page.find("<A HREF=\"" + c.href + "\">"), std::string::npos)
                << listing.page;
        }
    }
}

TEST_F(ListReaderTest, LinesOfAListMadeOnLinuxWithAClosingCtrlZ) {
    // Lines end in LF alone, and the Ctrl-Z ends the list at the start of the third line. The
    // literal is split because c is a hexadecimal digit and would be taken into the escape before
    // it.
    const Listing listing = read(
        "a.zip        one\nb.zip        two\n\x1a"
        "c.zip        three\n",
        ListFormat::Normal);
    EXPECT_EQ(listing.count, 2);
    EXPECT_EQ(listing.page.find('\x1a'), std::string::npos);
    EXPECT_EQ(listing.page.find("three"), std::string::npos);
}

struct SeparatorCase {
    const char* name;
    std::u32string lastEntryName;
    std::vector<std::string> entryLines;
    // One value for each entry line: whether a rule stands right above that entry on the page.
    std::vector<bool> separated;
};

class ListSeparators : public ListReaderTest, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(ListSeparators, RuleBetweenProgramsThatDiffer) {
    const SeparatorCase& c = GetParam();
    lastEntryName = c.lastEntryName;
    std::string list;
    for (const std::string& line : c.entryLines) {
        list += line + "\r\n";
    }
    const std::vector<std::string> lines = linesOf(read(list, ListFormat::Normal, true).page);
    std::vector<bool> separated;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].starts_with("<A NAME=")) {
            separated.push_back(lines[i - 1] == "<hr>");
        }
    }
    EXPECT_EQ(separated, c.separated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListSeparators,
    testing::Values(
        SeparatorCase{"FirstOfRun", U"", {"projx_1.zip  a"}, {true}},
        SeparatorCase{"SameFirstFive", U"", {"projx_1.zip  a", "projx_2.zip  b"}, {true, false}},
        SeparatorCase{
            "DifferentFirstFive", U"", {"projx_1.zip  a", "proja.zip    b"}, {true, true}},
        SeparatorCase{"CarriedFromLastArea", U"projx_9.zip", {"projx_1.zip  a"}, {false}},
        SeparatorCase{"DifferentFromLastArea", U"tools.zip", {"projx_1.zip  a"}, {true}},
        SeparatorCase{"ShortNamesWhole", U"", {"ab", "ab", "abc"}, {true, false, true}},
        SeparatorCase{"CaseFolded", U"", {"PROJX_1.ZIP  a", "projx_2.zip  b"}, {true, false}}),
    test::CaseName());

struct LastEntryCase {
    const char* name;
    std::string list;
    // Changes area before the read; an empty function leaves the defaults in place.
    std::function<void(AreaListing&)> reading;
    bool withFiles = false;  // a files folder that holds a.zip alone
};

class LastEntryLookup : public ListReaderTest, public testing::WithParamInterface<LastEntryCase> {};

// The lookup stands in for writing the areas before; it must end where writing ends.
TEST_P(LastEntryLookup, FindsTheNameThatWritingTheListLeaves) {
    const LastEntryCase& c = GetParam();
    folder.write("files/a.zip", "");
    // area gets only a pointer to this object, so it must live through both the writing and the
    // lookup below.
    AreaFiles files;
    ASSERT_TRUE(AreaFiles::read(folder / "files", false, files).isOk());
    area.format = ListFormat::Normal;
    area.separateArchives = true;
    // Calling an empty std::function throws, so cases without changes skip it.
    if (c.reading) {
        c.reading(area);
    }
    if (c.withFiles) {
        area.files = &files;
    }
    // Writing goes first and sets lastEntryName, the result the lookup is measured by. The name
    // starts empty and is still empty afterwards when the list has no entry.
    readArea(c.list);
    // A fresh source on the file that readArea left in the folder; the one used for writing is
    // gone.
    LineSource list;
    ASSERT_TRUE(list.open(folder / "list.bbs", LineSource::CtrlZ::EndsTheFile).isOk());
    const std::optional<std::u32string> found = ListEntries().findLastEntryName(list, area);
    if (lastEntryName.empty()) {
        EXPECT_FALSE(found.has_value());
    } else {
        ASSERT_TRUE(found.has_value());
        EXPECT_TRUE(*found == lastEntryName);
    }
}

// What follows the last entry must not hide its name: continuations, blank lines and, in lenient
// reading, page text. In HiddenMissingFile the name has to come from a.zip. NoEntry and
// LenientOnlyText hold no entry at all, so the lookup must return no value.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastEntryLookup,
    testing::Values(
        LastEntryCase{"LastLineAnEntry", crlfLines({"a.zip        one", "b.zip        two"}), {}},
        LastEntryCase{"ContinuationsAndBlanksAfter",
                      crlfLines({"a.zip        one", "PROJ_B.ZIP   two", " +more", "", " "}),
                      {}},
        LastEntryCase{"NoEntry", crlfLines({Blanks31 + "| only more", ""}), {}},
        LastEntryCase{"BeyondAscii",
                      crlfLines({"a.zip  one",
                                 "\x8E"
                                 "RGER.ZIP  cp437"}),
                      {}},
        LastEntryCase{"CaseKept", crlfLines({"a.zip        one", "PROJ_B.ZIP   two"}),
                      [](AreaListing& a) { a.reading.letterCase = LetterCase::Keep; }},
        LastEntryCase{"OtherEncoding",
                      crlfLines({"a.zip        one",
                                 "\x8F"
                                 "PEKT.ZIP   cp866"}),
                      [](AreaListing& a) { a.reading.encoding = ListEncoding::Cp866; }},
        LastEntryCase{
            "LenientTextLineAfterTheLastEntry",
            crlfLines({"", "a.zip        one", "b.zip        two", "", " Uploaded by the sysop."}),
            [](AreaListing& a) { a.reading.read = ReadMode::Lenient; }},
        LastEntryCase{"LenientOnlyText", crlfLines({" A board of old programs.", " ------------"}),
                      [](AreaListing& a) { a.reading.read = ReadMode::Lenient; }},
        // b.zip is not in the files folder: hidden, it leaves no name.
        LastEntryCase{"HiddenMissingFile",
                      crlfLines({"a.zip        one", "b.zip        two", " +more"}),
                      [](AreaListing& a) { a.reading.missing = MissingFile::Hide; }, true},
        LastEntryCase{"MarkedMissingFile", crlfLines({"a.zip        one", "b.zip        two"}),
                      [](AreaListing& a) { a.reading.missing = MissingFile::Mark; }, true}),
    test::CaseName());

TEST_F(ListReaderTest, SeparatorsOffLeaveTheLastNameAlone) {
    // Preset so that a cleared name or one taken from b.zip would show. Without separators the two
    // entries leave it as it was.
    lastEntryName = U"keep.zip";
    const Listing listing = read(crlfLines({"a.zip        one", "b.zip        two"}),
                                 ListFormat::Normal, /*separateArchives=*/false);
    EXPECT_EQ(listing.page.find("<hr>"), std::string::npos);
    EXPECT_EQ(lastEntryName, U"keep.zip");
}

TEST_F(ListReaderTest, NumberingStartsAgainInEveryArea) {
    // This area ends at number 2; the same AreaPage must still give the next area number 1.
    read(crlfLines({"a.zip        one", "b.zip        two"}), ListFormat::Normal);
    const Listing second = read(crlfLines({"c.zip        three"}), ListFormat::Normal);
    EXPECT_NE(second.page.find("<A NAME=\" 1 \">"), std::string::npos);
    EXPECT_EQ(second.count, 1);
}

}  // namespace
}  // namespace kolvane
