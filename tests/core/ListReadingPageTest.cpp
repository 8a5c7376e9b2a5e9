// The list reader with the reading options of lists.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/lists/CodePageGuess.h"
#include "core/site/AreaPage.h"
#include "tests/support/ExtensionlessLists.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/StringFile.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::StringFile;
using test::TempFolder;

const std::string Closer = std::string(EntryCloserLine) + "\r\n";

struct Page {
    std::string text;
    int count = 0;
};

Page readList(const std::filesystem::path& listFile, const AreaListing& area) {
    LineSource list;
    EXPECT_TRUE(openList(list, listFile, area.reading).isOk());
    StringFile file;
    Page page;
    {
        PageWriter writer(file);
        AreaPage reader;
        page.count = reader.writeAreaEntries(list, writer, area);
        EXPECT_TRUE(writer.flush().isOk());
    }
    page.text = file.text;
    return page;
}

// The names of the entries, the link targets and what follows each "<center>" line.
struct Entries {
    std::vector<std::string> names;
    std::vector<std::string> links;
};

Entries entriesOf(const std::string& page) {
    Entries entries;
    const std::string linkStart = "<A HREF=\"/f/";
    const std::string nameStart = "\"><FONT FACE=ARIAL SIZE=3><B>";
    for (size_t at = page.find(linkStart); at != std::string::npos;
         at = page.find(linkStart, at + 1)) {
        const size_t link = at + linkStart.size();
        const size_t linkEnd = page.find('"', link);
        if (page.compare(linkEnd, nameStart.size(), nameStart) != 0) {
            continue;  // the first of the entry's two links
        }
        const size_t name = linkEnd + nameStart.size();
        entries.links.push_back(page.substr(link, linkEnd - link));
        entries.names.push_back(page.substr(name, page.find("</B>", name) - name));
    }
    return entries;
}

class ListReadingPage : public testing::Test {
protected:
    Page read(std::string_view listBytes, ListFormat format) {
        folder.write("list.bbs", listBytes);
        area.format = format;
        return readList(folder / "list.bbs", area);
    }

    TempFolder folder;
    AreaListing area{"/f/", std::nullopt, false, U'.', {}, nullptr};
};

TEST_F(ListReadingPage, LenientReadingOfAWalnutCreekStyleList) {
    area.reading.read = ReadMode::Lenient;
    const Page page = read(crlfLines({
                               "",
                               " CP/M CDROM, Sep. 1994.",
                               " -----------------------",
                               "ADVENT1.ARK  No description available",
                               "AUTOBOOT.WS ",
                               "ZONE66G.ZIP  [00] **ZONE 66**  Add-on",
                               "\t\t  musical sound track",
                               " ",
                               "-- uploads --",
                               "TEMPERATURE_SYSTEM.INO Long name",
                           }),
                           ListFormat::Normal);
    EXPECT_EQ(page.count, 4);
    EXPECT_EQ(entriesOf(page.text).names,
              (std::vector<std::string>{"advent1.ark", "autoboot.ws", "zone66g.zip",
                                        "temperature_system.ino"}));
    // The header is the area's text before any entry; the others stay in their entry.
    EXPECT_TRUE(page.text.starts_with(Closer +
                                      " cp/m cdrom, sep. 1994.\r\n -----------------------\r\n" +
                                      Closer + "<A NAME=\" 1 \">"))
        << page.text;
    EXPECT_NE(page.text.find("<center>\r\n**zone 66**  add-on\r\nmusical sound track\r\n" + Closer +
                             "-- uploads --\r\n" + Closer),
              std::string::npos)
        << page.text;
    EXPECT_NE(page.text.find("<center>\r\nlong name\r\n"), std::string::npos);
}

TEST_F(ListReadingPage, LenientExtendedTakesTitlesAndColumnHeadersAsText) {
    area.reading.read = ReadMode::Lenient;
    const Page page = read(crlfLines({
                               "New files",
                               "Name           Size    Date",
                               "GAME1.ZIP      123456 01-Sep-97  A game",
                               "AmigaFax1_42.lha 502K 10-01-96 Fax",
                           }),
                           ListFormat::Extended);
    EXPECT_EQ(page.count, 2);
    EXPECT_TRUE(page.text.starts_with("new files\r\nname           size    date\r\n" + Closer));
    EXPECT_NE(page.text.find("Date: <B>10-01-96</B>"), std::string::npos);
    EXPECT_NE(page.text.find("Size: <B>502k</B>"), std::string::npos);
    EXPECT_NE(page.text.find("<B>0.0</B> Min. At ISDN 128K"), std::string::npos);
}

// The example board and the project's lists that keep to their columns read the same
// in both ways.
TEST_F(ListReadingPage, ACleanListReadsTheSameLeniently) {
    const std::filesystem::path board = KOLVANE_EXAMPLE_BOARD;
    const std::pair<const char*, ListFormat> lists[] = {
        {"lists/games.bbs", ListFormat::Normal},
        {"lists/utils.bbs", ListFormat::Extended},
        {"lists/demos.lst", ListFormat::FilesLst},
    };
    for (const auto& [list, format] : lists) {
        area.format = format;
        for (LetterCase letterCase : {LetterCase::Lower, LetterCase::Keep}) {
            area.reading = ListReading{};
            area.reading.letterCase = letterCase;
            const Page exact = readList(board / list, area);
            area.reading.read = ReadMode::Lenient;
            const Page lenient = readList(board / list, area);
            EXPECT_GT(exact.count, 0);
            EXPECT_EQ(lenient.count, exact.count) << list;
            EXPECT_EQ(lenient.text, exact.text) << list;
        }
    }
}

// The codes reach no page read leniently, as bytes or as the letters of their
// arguments; read by the columns the page keeps the list's bytes as it always did.
TEST_F(ListReadingPage, LenientReadingLeavesOutColourCodes) {
    const std::string list = crlfLines({
        "TOOL.ZIP     \x16\x01\x0f"
        "Disk \x16\x01OTools",
        "                               |\x1b[1;36mfor @X0Ball |12drives",
        "GAME.ZIP     |14Fun \x01hgame",
    });
    area.reading.read = ReadMode::Lenient;
    const Page lenient = read(list, ListFormat::Normal);
    EXPECT_EQ(lenient.count, 2);
    EXPECT_NE(lenient.text.find("disk tools"), std::string::npos) << lenient.text;
    EXPECT_NE(lenient.text.find("for all drives"), std::string::npos) << lenient.text;
    EXPECT_NE(lenient.text.find("fun game"), std::string::npos) << lenient.text;
    for (const char code : {'\x16', '\x01', '\x1b', '\x0f'}) {
        EXPECT_EQ(lenient.text.find(code), std::string::npos) << int(code);
    }
    EXPECT_EQ(lenient.text.find("|1"), std::string::npos);
    EXPECT_EQ(lenient.text.find("@x"), std::string::npos);

    area.reading.read = ReadMode::Exact;
    const Page exact = read(list, ListFormat::Normal);
    EXPECT_NE(exact.text.find("\x16\x01otools"), std::string::npos);
    EXPECT_NE(exact.text.find("|14fun"), std::string::npos);
}

// What the site's extras hear: plain text.
struct HeardTexts final : EntrySink {
    void entry(const ListedEntry& entry) override { texts.emplace_back(entry.description); }
    void continuation(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// colours = show: each run of text in a colour becomes a span, closed where the line
// ends, its text escaped; the name, the extras and a line without codes stay plain.
TEST_F(ListReadingPage, ColoursShowWritesTheCodedRunsInTheirColours) {
    const std::string coloured = crlfLines({
        "  \x1b[1;32mWelcome\x1b[0m to the board",
        "TOOL.ZIP     \x16\x01\x0e"
        "Disk <tools> & \x16\x01\x07more",
        "                             \x1b[1;36mfor all\x1b[0m drives",
        "\x16\x01\x0fGAME.ZIP     Fun \x1b[0;44mground",
        "CAF\xc3\xa9.ZIP     Caf\xc3\xa9 |09au lait",
        "ONE.ZIP",
        "TWO.ZIP",
        "             \x1b[31mShared\x1b[0m text",
        "LAST.ZIP     After",
    });
    const std::string plain = crlfLines({"PLAIN.ZIP    No codes | here @ all"});
    area.reading.read = ReadMode::Lenient;
    area.reading.letterCase = LetterCase::Keep;
    area.reading.colours = CodeColours::Show;
    HeardTexts heard;
    area.entrySink = &heard;
    const Page page = read(coloured, ListFormat::Normal);
    EXPECT_EQ(page.count, 6);
    const std::string black = ";background-color:#000000\">";
    for (const std::string& expected : std::vector<std::string>{
             "<span style=\"color:#55FF55" + black + "Welcome</span> to the board\r\n",
             "<span style=\"color:#FFFF55" + black + "Disk &lt;tools&gt; &amp; </span><span " +
                 "style=\"color:#AAAAAA" + black + "more</span>\r\n",
             "<span style=\"color:#55FFFF" + black + "for all</span> drives\r\n",
             "<B>GAME.ZIP</B>",
             "<center>\r\n<span style=\"color:#FFFFFF" + black +
                 "Fun </span><span style=\"background-color:#0000AA\">ground</span>\r\n",
             "Caf&#233; <span style=\"color:#5555FF" + black + "au lait</span>\r\n",
         }) {
        EXPECT_NE(page.text.find(expected), std::string::npos) << expected << "\n" << page.text;
    }
    // Both names alone get the paragraph, in its colours.
    const std::string shared = "<span style=\"color:#AA0000" + black + "Shared</span> text\r\n";
    const size_t first = page.text.find(shared);
    ASSERT_NE(first, std::string::npos) << page.text;
    EXPECT_NE(page.text.find(shared, first + 1), std::string::npos) << page.text;
    for (const char code : {'\x16', '\x01', '\x1b', '\x0e'}) {
        EXPECT_EQ(page.text.find(code), std::string::npos) << int(code);
    }
    EXPECT_EQ(heard.texts, (std::vector<std::string>{"Disk <tools> & more", "for all drives",
                                                     "Fun ground", "Caf\xc3\xa9 au lait", "",
                                                     "Shared text", "", "Shared text", "After"}));
    area.entrySink = nullptr;

    // Dropped, the codes give no span; a list without codes, and the exact reading,
    // are written as without the key.
    const Page plainShown = read(plain, ListFormat::Normal);
    area.reading.colours = CodeColours::Drop;
    EXPECT_EQ(read(coloured, ListFormat::Normal).text.find("<span"), std::string::npos);
    EXPECT_EQ(plainShown.text, read(plain, ListFormat::Normal).text);
    area.reading.read = ReadMode::Exact;
    const Page exactDropped = read(coloured, ListFormat::Normal);
    area.reading.colours = CodeColours::Show;
    EXPECT_EQ(read(coloured, ListFormat::Normal).text, exactDropped.text);
}

TEST_F(ListReadingPage, CaseKeepWritesTheListsLettersAsTheyAre) {
    area.reading.letterCase = LetterCase::Keep;
    const Page page = read(crlfLines({"Game1.ZIP    A Nice Game \x99\xc4"}), ListFormat::Normal);
    EXPECT_EQ(entriesOf(page.text).names, std::vector<std::string>{"Game1.ZIP"});
    EXPECT_EQ(entriesOf(page.text).links, std::vector<std::string>{"Game1.ZIP"});
    EXPECT_NE(page.text.find("A Nice Game &#214;&#9472;\r\n"), std::string::npos) << page.text;
}

TEST_F(ListReadingPage, EncodingOfTheListDecidesItsCharacters) {
    area.reading.encoding = ListEncoding::Cp866;
    area.reading.letterCase = LetterCase::Keep;
    const Page page =
        read("TCPBOOK      \x91\xa5\xac\xa5\xa9\xe1\xe2\xa2\xae\r\n", ListFormat::Normal);
    EXPECT_NE(page.text.find("<center>\r\n&#1057;&#1077;&#1084;&#1077;&#1081;&#1089;&#1090;&#1074;"
                             "&#1086;\r\n"),
              std::string::npos)
        << page.text;
}

// Older entries typed on a DOS machine, newer ones on Windows: under guess each line
// reads in the code page it was typed in, the box art stays, and a named code page
// reads every line as it says.
TEST_F(ListReadingPage, GuessReadsAListOfWesternCodePagesLineByLine) {
    const std::string list = crlfLines({
        "\xc9\xcd\xcd\xcd\xcd\xbb",
        "\xba Spiele \xba",
        "MAZE.ZIP     Labyrinth f\x81r Kinder, sch\x94ne Grafik",
        "QUEST.ZIP    Abenteuer f\x81r Anf\x84nger und Fortgeschrittene",
        "CAFE.ZIP     Caf\xe9 f\xfcr alle, neu",
    });
    folder.write("list.bbs", list);
    area.format = ListFormat::Normal;
    area.reading.letterCase = LetterCase::Keep;
    area.reading.encoding = ListEncoding::Guess;
    settleEncoding(folder / "list.bbs", area.reading);
    EXPECT_EQ(area.reading.encoding, ListEncoding::Cp437);
    const std::string guessed = readList(folder / "list.bbs", area).text;
    for (const char* text : {"&#9556;&#9552;&#9552;&#9552;&#9552;&#9559;", "&#9553; Spiele &#9553;",
                             "Labyrinth f&#252;r Kinder, sch&#246;ne Grafik",
                             "Abenteuer f&#252;r Anf&#228;nger", "Caf&#233; f&#252;r alle"}) {
        EXPECT_NE(guessed.find(text), std::string::npos) << text << "\n" << guessed;
    }

    area.reading.encoding = ListEncoding::Cp437;
    area.reading.westernByLine = false;
    const std::string named = readList(folder / "list.bbs", area).text;
    EXPECT_NE(named.find("Caf&#920; f&#8319;r alle"), std::string::npos) << named;
}

// Lists copied together keep the Ctrl-Z of each: the exact reading ends there, as DOS
// does; the lenient one skips it as junk and reads the entries after it.
TEST_F(ListReadingPage, LenientReadingGoesOnPastACtrlZ) {
    const std::string list =
        "ONE.ZIP      First\r\n\x1a"
        "TWO.ZIP      Second\x1a\r\n"
        "THREE.ZIP    Third\r\n\x1a";
    EXPECT_EQ(read(list, ListFormat::Normal).count, 1);
    area.reading.read = ReadMode::Lenient;
    const Page page = read(list, ListFormat::Normal);
    EXPECT_EQ(page.count, 3);
    EXPECT_NE(page.text.find("<center>\r\nsecond\r\n"), std::string::npos) << page.text;
    EXPECT_EQ(page.text.find('\x1a'), std::string::npos);
}

// Prose, titles, menu lines and rules in column 1 above and between entries whose
// names all carry an extension: text of the page, learned from the list itself.
std::string proseAndFiles() {
    std::string lines = crlfLines({
        "Welcome to the Example files site.",
        "These files are in: ftp://ftp.example/pub",
        "EXAMPLE BOARD",
        "=============",
        "10:Utilities",
        "X-=-=-=-=-=-=-X",
        "TOOL1A.ZIP   Tools one",
        "TOOL1B.ZIP   Tools two",
        "Games follow.",
        "GAME.EXE     A game",
        "DISK.001     Part one",
        "MUSIC.MOD    Tune",
    });
    // Lists have many more entries than lines of prose.
    for (int i = 0; i < 8; ++i) {
        lines += crlfLines({"PART" + std::to_string(i) + ".ZIP    Part"});
    }
    return lines;
}

TEST_F(ListReadingPage, LenientReadingTakesLinesOffTheListsShapeAsText) {
    area.reading.read = ReadMode::Lenient;
    area.list = folder / "list.bbs";
    const std::string list = proseAndFiles();
    const Page page = read(list, ListFormat::Normal);
    EXPECT_EQ(page.count, 13);
    const std::vector<std::string> names = entriesOf(page.text).names;
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"tool1a.zip", "tool1b.zip", "game.exe", "disk.001",
                                        "music.mod"}));
    EXPECT_TRUE(
        page.text.starts_with("welcome to the example files site.\r\n"
                              "these files are in: ftp://ftp.example/pub\r\n"
                              "example board\r\n=============\r\n10:utilities\r\n"
                              "x-=-=-=-=-=-=-x\r\n" +
                              Closer))
        << page.text;
    EXPECT_NE(page.text.find("games follow.\r\n"), std::string::npos);

    // Without the list's path there is nothing to learn the shape from: only the
    // title over its rule is text.
    area.list.clear();
    EXPECT_EQ(read(list, ListFormat::Normal).count, 18);
    // Read by the columns every line stays an entry, as it always was.
    area.list = folder / "list.bbs";
    area.reading.read = ReadMode::Exact;
    EXPECT_EQ(read(list, ListFormat::Normal).count, 20);
}

// A list of "name: size: text" lines, names of twelve characters with the colon stuck
// to them among shorter ones padded to the colon.
TEST_F(ListReadingPage, LenientReadingCutsNamesAtTheColonOfTheListsLayout) {
    area.reading.read = ReadMode::Lenient;
    area.list = folder / "list.bbs";
    const Page page = read(crlfLines({
                               "LongMacName1: 1297k: A Mac tool",
                               "Short       :   12k: Short one",
                               "OtherMacApp2:  300k: Another",
                               "Tiny        :    1k: Tiny",
                           }),
                           ListFormat::Normal);
    EXPECT_EQ(entriesOf(page.text).names,
              (std::vector<std::string>{"longmacname1", "short", "othermacapp2", "tiny"}));
    EXPECT_NE(page.text.find("<center>\r\n1297k: a mac tool\r\n"), std::string::npos) << page.text;
}

// An Extended list whose names are longer than its columns allow, with a counter
// before month-name dates: the page's size and date cells hold the whole words.
TEST_F(ListReadingPage, LenientExtendedReadsSizesAndDatesThatTheColumnsWouldCut) {
    area.reading.read = ReadMode::Lenient;
    const Page page = read(crlfLines({
                               "GAMEFILE1.ZIP  12345  4 21-Sep-94  A game",
                               "TOOLS.ZIP 1,234,567 9 Jun 88 Tools",
                           }),
                           ListFormat::Extended);
    EXPECT_EQ(page.count, 2);
    for (const char* cell : {"Size: <B>12345</B>", "Date: <B>21-sep-94</B>",
                             "Size: <B>1,234,567</B>", "Date: <B>9 jun 88</B>"}) {
        EXPECT_NE(page.text.find(cell), std::string::npos) << cell << "\n" << page.text;
    }
    EXPECT_NE(page.text.find("<center>\r\na game\r\n"), std::string::npos) << page.text;
}

// Lists whose names have no extension: what their entries share besides the name
// tells the prose, titles, rules and menu lines among them, which are text of the page.
class ExtensionlessListPage : public ListReadingPage,
                              public testing::WithParamInterface<test::ExtensionlessList> {};

TEST_P(ExtensionlessListPage, TakesWhatTheEntriesShareAndLeavesTheRestAsText) {
    const test::ExtensionlessList& c = GetParam();
    area.reading.read = ReadMode::Lenient;
    area.reading.letterCase = LetterCase::Keep;
    area.list = folder / "list.bbs";
    const Page page = read(c.list, c.format);
    EXPECT_EQ(entriesOf(page.text).names, c.entries) << page.text;
    EXPECT_EQ(page.count, static_cast<int>(c.entries.size()));
    // The welcome line above the entries is the page's first text.
    const std::string first = c.list.substr(0, c.list.find("\r\n") + 2);
    EXPECT_TRUE(page.text.starts_with(first)) << page.text;

    // Read by the columns every line stays an entry, as it always was.
    area.reading.read = ReadMode::Exact;
    EXPECT_GT(read(c.list, c.format).count, page.count);
}

using test::PrintTo;
INSTANTIATE_TEST_SUITE_P(Lists, ExtensionlessListPage,
                         testing::ValuesIn(test::extensionlessLists()), test::CaseName());

// Lines that share nothing but plain first words and text after them tell no layout:
// a text read as a list, and names alone sharing a paragraph, read as they always did.
TEST_F(ListReadingPage, LenientReadingLearnsNoLayoutFromProse) {
    area.reading.read = ReadMode::Lenient;
    area.list = folder / "list.bbs";
    const std::string prose = crlfLines({
        "Tools, games and fonts",
        "for the Macintosh, gathered",
        "from many boards. Each",
        "one unpacks itself, and",
        "the larger ones come in",
        "several parts.",
    });
    EXPECT_EQ(read(prose, ListFormat::Normal).count, 6);

    const std::string alone = crlfLines({
        "SoundMixer2",
        "QuillPadPro",
        "TimeKeeper3",
        "    Three tools that",
        "    work together.",
        "DiskMender",
        "    Mends disks.",
    });
    const Page page = read(alone, ListFormat::Normal);
    EXPECT_EQ(page.count, 4);
    // Each of the three names has the paragraph.
    int shared = 0;
    for (size_t at = page.text.find("three tools that\r\nwork together.\r\n");
         at != std::string::npos; at = page.text.find("three tools that", at + 1)) {
        ++shared;
    }
    EXPECT_EQ(shared, 3) << page.text;
}

// Names alone on their lines, then one indented paragraph that describes them all.
TEST_F(ListReadingPage, LenientReadingGivesNamesAloneTheParagraphTheyShare) {
    area.reading.read = ReadMode::Lenient;
    const std::string list = crlfLines({
        "TOOL1A.ZIP",
        "TOOL1B.ZIP",
        "TOOL1C.ZIP",
        "    The tools in three parts,",
        "    unpacked together.",
        "GAME.ZIP     A game",
        "  its second line",
        "LONE.ZIP",
        "    Its own text.",
    });
    const Page page = read(list, ListFormat::Normal);
    EXPECT_EQ(page.count, 5);
    const std::string paragraph = "the tools in three parts,\r\nunpacked together.\r\n";
    for (const char* name : {"tool1a.zip", "tool1b.zip", "tool1c.zip"}) {
        const size_t at = page.text.find(std::string("<B>") + name + "</B>");
        ASSERT_NE(at, std::string::npos) << name;
        const size_t next = page.text.find("<A NAME=", at);
        EXPECT_NE(page.text.substr(at, next - at).find(paragraph), std::string::npos)
            << name << page.text;
    }
    EXPECT_NE(page.text.find("<center>\r\na game\r\nits second line\r\n"), std::string::npos);
    EXPECT_NE(page.text.find("\r\nits own text.\r\n"), std::string::npos);

    // Read by the columns, the paragraph is the last name's as the list has it.
    area.reading.read = ReadMode::Exact;
    const Page exact = read(list, ListFormat::Normal);
    EXPECT_EQ(exact.text.find(paragraph), exact.text.rfind(paragraph));
}

// A paragraph longer than the stream holds for its names stays the last name's.
TEST_F(ListReadingPage, LenientReadingLeavesALongParagraphToTheLastName) {
    area.reading.read = ReadMode::Lenient;
    std::string list = crlfLines({"TOOL1A.ZIP", "TOOL1B.ZIP"});
    for (int i = 0; i < 40; ++i) {
        list += crlfLines({"    line " + std::to_string(i)});
    }
    const Page page = read(list, ListFormat::Normal);
    EXPECT_EQ(page.count, 2);
    EXPECT_EQ(page.text.find("line 0\r\n"), page.text.rfind("line 0\r\n"));
    EXPECT_GT(page.text.find("line 0\r\n"), page.text.find("tool1b.zip"));
    EXPECT_NE(page.text.find("line 39\r\n"), std::string::npos);
}

// A title over a rule of about its length, in column 1 above the entries it heads.
struct UnderlinedTitle {
    const char* name;
    ListFormat format;
    std::vector<std::string> lines;
    std::vector<std::string> entries;  // as the list spells them
    const char* file = nullptr;        // in the area's files folder
};

const std::vector<std::string> Games = {"ARCADE.ZIP   An arcade game", "PUZZLE.ZIP   A puzzle",
                                        "CARDS.ZIP    Card games", "CHESS.ZIP    Chess"};
const std::vector<std::string> GameNames = {"ARCADE.ZIP", "PUZZLE.ZIP", "CARDS.ZIP", "CHESS.ZIP"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<UnderlinedTitle> underlinedTitles() {
    const std::vector<std::string> gamesAndTools = {"ARCADE.ZIP", "PUZZLE.ZIP", "CARDS.ZIP",
                                                    "CHESS.ZIP",  "EDITOR.ZIP", "SHELL.ZIP"};
    const std::vector<std::string> tools = {"EDITOR.ZIP   An editor", "SHELL.ZIP    A shell"};
    return {
        {"TitleOfAFileName", ListFormat::Normal,
         joined({"GAMES.ZIP COLLECTION", "===================="}, Games), GameNames},
        {"RuleShorter", ListFormat::Normal,
         joined(joined({"UTILS.ZIP AND MORE", "~~~~~~~~~~~~~~~"}, Games), tools), gamesAndTools},
        {"RuleLongerAndIndented", ListFormat::Normal,
         joined(joined({"GAMES.ZIP AND TOOLS", "  *********************"}, Games), tools),
         gamesAndTools},
        {"BoxDrawingRule", ListFormat::Normal,
         joined({"TOOLS.ZIP FOR DOS",
                 "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"
                 "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"
                 "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"},
                Games),
         GameNames},
        {"Cp437RuleInColour", ListFormat::Normal,
         joined({"GAMES.ZIP COLLECTION", "\x1b[1;33m" + std::string(20, '\xcd') + "\x1b[0m"},
                Games),
         GameNames},
        {"NamesWithoutExtensions",
         ListFormat::Normal,
         {"Communications Tools", "====================", "TermProgram   A terminal",
          "FaxSender     Sends faxes", "ModemTester   Tests modems",
          "ZModemKit     Transfers files", "Disk Tools", "==========", "DiskMender    Mends disks",
          "SpaceFinder   Finds space"},
         {"TermProgram", "FaxSender", "ModemTester", "ZModemKit", "DiskMender", "SpaceFinder"}},
        // What stays an entry over a rule: its file is in the folder, its name is
        // quoted, the rule is no underline of it, or rules stand under every entry.
        {"FileInTheFolder", ListFormat::Normal,
         joined({"GAMES.ZIP COLLECTION", "===================="}, Games),
         joined({"GAMES.ZIP"}, GameNames), "GAMES.ZIP"},
        {"QuotedName", ListFormat::Normal,
         joined({"\"GAMES.ZIP\" COLLECTION", "======================"}, Games),
         joined({"GAMES.ZIP"}, GameNames)},
        {"RuleFarLonger", ListFormat::Normal,
         joined({"GAMES.ZIP COLLECTION", std::string(60, '=')}, Games),
         joined({"GAMES.ZIP"}, GameNames)},
        {"RuleFarShorter", ListFormat::Normal, joined({"GAMES.ZIP COLLECTION", "====="}, Games),
         joined({"GAMES.ZIP"}, GameNames)},
        {"EntryPaddedToItsColumn", ListFormat::Normal,
         joined({"GAMES.ZIP    Collection", "======================="}, Games),
         joined({"GAMES.ZIP"}, GameNames)},
        {"ExtendedEntryWithSizeAndDate",
         ListFormat::Extended,
         {"ARCADE.ZIP 12345 01-02-95 A game",
          "================================", "PUZZLE.ZIP 2048 03-04-95 A puzzle",
          "CARDS.ZIP 999 05-06-95 Cards", "CHESS.ZIP 100 07-08-95 Chess"},
         GameNames},
        // Too few entries to learn a shape from, as a box of text.
        {"SideOfABox",
         ListFormat::Normal,
         {"\xe2\x95\x91 GAMES COLLECTION \xe2\x95\x91",
          "\xe2\x95\x9a\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"
          "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"
          "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"
          "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x9d",
          "ARCADE.ZIP   An arcade game", "PUZZLE.ZIP   A puzzle"},
         {"&#9553;", "ARCADE.ZIP", "PUZZLE.ZIP"}},
        {"RulesUnderEveryEntry",
         ListFormat::Normal,
         {"ARCADE.ZIP   An arcade", "======================", "PUZZLE.ZIP   A puzzle",
          "======================", "CARDS.ZIP    Card games",
          "======================", "CHESS.ZIP    Chess", "======================"},
         GameNames},
    };
}

class UnderlinedTitlePage : public ListReadingPage,
                            public testing::WithParamInterface<UnderlinedTitle> {};

TEST_P(UnderlinedTitlePage, IsTextOfThePageReadLeniently) {
    const UnderlinedTitle& c = GetParam();
    area.reading.read = ReadMode::Lenient;
    area.reading.letterCase = LetterCase::Keep;
    area.list = folder / "list.bbs";
    AreaFiles files;
    if (c.file != nullptr) {
        folder.write(std::string("files/") + c.file, "");
        for (const std::string& entry : c.entries) {
            folder.write("files/" + entry, "");
        }
        ASSERT_TRUE(AreaFiles::read(folder / "files", false, files).isOk());
        area.files = &files;
    }
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CRLF" : "LF");
        std::string list;
        for (const std::string& line : c.lines) {
            list += line + end;
        }
        const Page page = read(list, c.format);
        EXPECT_EQ(entriesOf(page.text).names, c.entries) << page.text;
        EXPECT_EQ(page.count, static_cast<int>(c.entries.size()));
    }
    // Read by the columns, every line is an entry as it always was, titles and rules too.
    area.reading.read = ReadMode::Exact;
    EXPECT_EQ(read(crlfLines(c.lines), c.format).count, static_cast<int>(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(Lists, UnderlinedTitlePage, testing::ValuesIn(underlinedTitles()),
                         test::CaseName());

// An area's files folder, with the files the list names and one it does not.
class ListReadingFiles : public ListReadingPage {
protected:
    void SetUp() override {
        folder.write("files/Game1.ZIP", std::string(144000, 'x'));
        folder.write("files/TOOLS.zip", "small");
        folder.write("files/other.txt", "");
        std::filesystem::last_write_time(
            folder / "files/Game1.ZIP",
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    }

    const AreaFiles& files(bool withDetails) {
        EXPECT_TRUE(AreaFiles::read(folder / "files", withDetails, areaFiles).isOk());
        area.files = &areaFiles;
        return areaFiles;
    }

    AreaFiles areaFiles;
    const std::string normalList =
        crlfLines({"GAME1.ZIP    A game", " +two levels", "tools.zip    Tools",
                   "GONE.ZIP     Not there", " +its second line", "LAST.ZIP     Gone too"});
};

// A name without an extension in a list whose names have one is an entry still when
// the files folder holds that file.
TEST_F(ListReadingFiles, NameOffTheShapeIsAnEntryWhenItsFileIsThere) {
    folder.write("files/README", "");
    files(false);
    area.reading.read = ReadMode::Lenient;
    area.list = folder / "list.bbs";
    const Page page =
        read(crlfLines({"Welcome here", "README       Read me first", "GAME1.ZIP    A game",
                        "TOOLS.ZIP    Tools", "OTHER.TXT    Other", "MORE.ZIP     More"}),
             ListFormat::Normal);
    EXPECT_EQ(
        entriesOf(page.text).names,
        (std::vector<std::string>{"readme", "game1.zip", "tools.zip", "other.txt", "more.zip"}));
}

// So too in a list whose names have no extension, for a line off its layout.
TEST_F(ListReadingFiles, LineOffTheLayoutIsAnEntryWhenItsFileIsThere) {
    folder.write("files/ReadMe", "");
    area.reading.read = ReadMode::Lenient;
    area.list = folder / "list.bbs";
    std::vector<std::string> lines = {"Welcome here", "ReadMe first, then the rest"};
    for (const char* name : {"SoundMixer2", "QuillPadPro", "TimeKeeper3", "DiskMender"}) {
        lines.push_back(std::string(name) + std::string(14 - std::string(name).size(), ' ') +
                        "A tool");
    }
    EXPECT_EQ(read(crlfLines(lines), ListFormat::Normal).count, 4) << "without the folder";
    files(false);
    const Page page = read(crlfLines(lines), ListFormat::Normal);
    EXPECT_EQ(entriesOf(page.text).names,
              (std::vector<std::string>{"readme", "soundmixer2", "quillpadpro", "timekeeper3",
                                        "diskmender"}));
}

TEST_F(ListReadingFiles, FolderIsReadOnceAndMatchedIgnoringCase) {
    EXPECT_EQ(files(false).size(), 3u);
    ASSERT_NE(areaFiles.find(std::string_view("game1.zip")), nullptr);
    EXPECT_EQ(areaFiles.find(std::string_view("game1.zip"))->name, U"Game1.ZIP");
    EXPECT_EQ(areaFiles.find(std::u32string_view(U"GAME1.ZIP"))->name, U"Game1.ZIP");
    EXPECT_EQ(areaFiles.find(std::string_view("game1.zi")), nullptr);
}

// A folder that cannot be read is no empty folder: the run fails the page for it.
TEST_F(ListReadingFiles, FolderThatCannotBeReadFails) {
    folder.write("plain", "a file, not a folder");
    for (const char* name : {"no such folder", "plain/files"}) {
        SCOPED_TRACE(name);
        AreaFiles read;
        ASSERT_TRUE(AreaFiles::read(folder / "files", false, read).isOk());
        const Status status = AreaFiles::read(folder / name, true, read);
        ASSERT_FALSE(status.isOk());
        EXPECT_EQ(status.what(), (folder / name).string());
        EXPECT_FALSE(status.reason().empty());
        EXPECT_EQ(read.size(), 0u);
    }
}

TEST_F(ListReadingFiles, CyrillicNamesMatchIgnoringCase) {
    folder.write("files/\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt", "");  // Отчёт.txt
    files(false);
    const AreaFile* file =
        areaFiles.find(std::u32string_view(U"\u041e\u0422\u0427\u0401\u0422.TXT"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->name, U"\u041e\u0442\u0447\u0451\u0442.txt");
}

TEST_F(ListReadingFiles, LinksOnDiskNameTheFileAsItIsSpelt) {
    files(false);
    area.reading.links = LinkTarget::Disk;
    const Page page = read(normalList, ListFormat::Normal);
    const Entries entries = entriesOf(page.text);
    // The name on the page still follows `case`; a name without a file keeps its text.
    EXPECT_EQ(entries.names,
              (std::vector<std::string>{"game1.zip", "tools.zip", "gone.zip", "last.zip"}));
    EXPECT_EQ(entries.links,
              (std::vector<std::string>{"Game1.ZIP", "TOOLS.zip", "gone.zip", "last.zip"}));
    EXPECT_NE(page.text.find(R"(<TD WIDTH="20%" ROWSPAN=4><A HREF="/f/Game1.ZIP">)"),
              std::string::npos);
    EXPECT_EQ(page.count, 4);
}

// A later upload spelt otherwise must not take the link of the file the list names.
TEST_F(ListReadingFiles, FileSpeltAsListedWinsOverOneThatDiffersInCase) {
    folder.write("files/GAME2.ZIP", "the sysop's");
    folder.write("files/game2.zip", "an upload");
    folder.write("files/CAF\xC3\x89.ZIP", "");  // CAFÉ.ZIP
    folder.write("files/caf\xC3\xa9.zip", "");
    files(false);
    area.reading.links = LinkTarget::Disk;
    const std::string list =
        crlfLines({"GAME2.ZIP    listed in capitals", "game2.zip    in small",
                   "Game2.Zip    spelt as neither", "CAF\xC3\x89.ZIP     caf\xC3\xa9"});
    for (const ReadMode mode : {ReadMode::Exact, ReadMode::Lenient}) {
        for (const LetterCase letters : {LetterCase::Lower, LetterCase::Keep}) {
            SCOPED_TRACE(std::string(nameOf(mode, ReadModeNames)) + ", case " +
                         std::string(nameOf(letters, LetterCaseNames)));
            area.reading.read = mode;
            area.reading.letterCase = letters;
            EXPECT_EQ(
                entriesOf(read(list, ListFormat::Normal).text).links,
                (std::vector<std::string>{"GAME2.ZIP", "game2.zip", "GAME2.ZIP", "CAF&#201;.ZIP"}));
        }
    }
}

TEST_F(ListReadingFiles, MissingFilesShownMarkedOrLeftOut) {
    files(false);
    area.reading.missing = MissingFile::Show;
    const Page shown = read(normalList, ListFormat::Normal);
    area.files = nullptr;
    EXPECT_EQ(shown.text, read(normalList, ListFormat::Normal).text);

    files(false);
    area.reading.missing = MissingFile::Mark;
    const Page marked = read(normalList, ListFormat::Normal);
    EXPECT_EQ(marked.count, 4);
    EXPECT_EQ(entriesOf(marked.text).names, (std::vector<std::string>{"game1.zip", "tools.zip"}));
    EXPECT_NE(
        marked.text.find(crlfLines({R"(<TD WIDTH="20%" ROWSPAN=4>)",
                                    "<FONT FACE=ARIAL SIZE=3><B>gone.zip</B> (offline)</FONT></TD>",
                                    "<TR>", R"(<TR><TD COLSPAN=10><FONT SIZE="3"><B><PRE><center>)",
                                    "not there", "its second line"})),
        std::string::npos)
        << marked.text;

    area.reading.missing = MissingFile::Hide;
    const Page hidden = read(normalList, ListFormat::Normal);
    EXPECT_EQ(hidden.count, 2);
    EXPECT_EQ(entriesOf(hidden.text).names, (std::vector<std::string>{"game1.zip", "tools.zip"}));
    EXPECT_EQ(hidden.text.find("gone"), std::string::npos);
    EXPECT_EQ(hidden.text.find("its second line"), std::string::npos);
    EXPECT_EQ(hidden.text.find("last"), std::string::npos);
    EXPECT_NE(hidden.text.find("<A NAME=\" 2 \">"), std::string::npos);
}

TEST_F(ListReadingFiles, DetailsFromDiskForNormalLists) {
    files(true);
    area.reading.details = DetailSource::Disk;
    const Page page = read(normalList, ListFormat::Normal);
    const std::string date = test::fileDate(folder / "files/Game1.ZIP");
    EXPECT_NE(
        page.text.find(
            "<A HREF=\"/f/game1.zip\"><FONT FACE=ARIAL SIZE=3><B>game1.zip</B></FONT></A></TD>\r\n"
            "<TR>\r\n"
            "<TD VALIGN=TOP><TABLE WIDTH=\"100%\"cellpadding=0 cellspacing=0 border=1><TR>\r\n"
            "<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Date: <B>" +
            date +
            "</B></FONT></TD>\r\n"
            "<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Size: <B>144000</B> "
            "Bytes.</FONT></TD>\r\n"
            "<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\"><B>2.0</B> Min. At "
            "14k4</FONT></TD>\r\n"
            "<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\"><B>1.0</B> Min. At 28k8"),
        std::string::npos)
        << page.text;
    // A file that is not there gets no cells.
    const size_t gone = page.text.find("<B>gone.zip</B>");
    ASSERT_NE(gone, std::string::npos);
    EXPECT_EQ(page.text.find("Date:", gone), std::string::npos);
}

TEST_F(ListReadingFiles, DetailsFromDiskFillWhatAnExtendedListLeavesEmpty) {
    files(true);
    area.reading.details = DetailSource::Disk;
    const Page page = read(crlfLines({"GAME1.ZIP       n/a           A game",
                                      "TOOLS.ZIP          12 01-Sep-97  Tools"}),
                           ListFormat::Extended);
    const std::string date = test::fileDate(folder / "files/Game1.ZIP");
    EXPECT_NE(page.text.find("Date: <B>" + date + "</B>"), std::string::npos) << page.text;
    EXPECT_NE(page.text.find("Size: <B>144000</B>"), std::string::npos);
    // What the list gives stays.
    EXPECT_NE(page.text.find("Date: <B>01-sep-97</B>"), std::string::npos);
    EXPECT_NE(page.text.find("Size: <B>     12</B>"), std::string::npos);
}

}  // namespace
}  // namespace kolvane
