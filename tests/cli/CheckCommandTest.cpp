// kolvane-gen --check, in-process: what it prints and its exit status, for the example
// board, for the real lists of public boards and for the settings it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BatchCommand.h"
#include "core/lists/ListFinding.h"
#include "core/settings/ListsFile.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::PrintTo;

// What one --check run gave back: the exit status, stdout cut into lines and stderr whole. Tests
// look at single lines, or let kindsFor and summaries sort them into findings and area lines.
struct Checked {
    // Stays -1 until check() stores the real status.
    int status = -1;
    std::vector<std::string> lines;  // of stdout
    std::string err;

    // The finding lines about `list`, which end "LIST:LINE: kind: text".
    std::vector<std::string> kindsFor(const std::filesystem::path& list) const {
        std::vector<std::string> kinds;
        // The colon after the path keeps out a list whose name merely begins the same way.
        const std::string prefix = list.string() + ":";
        for (const std::string& line : lines) {
            if (line.starts_with(prefix)) {
                // For "lists/a.bbs:12: long-name: the name" the search starts behind
                // "lists/a.bbs:", finds the ": " after 12 and steps 2 on to "long-name"; the next
                // colon ends the kind. Starting behind the prefix keeps colons within the path out
                // of it.
                const size_t kind = line.find(": ", prefix.size()) + 2;
                // Kinds stay in printed order with repeats kept, so a test can compare the whole
                // vector and thereby also the number of findings.
                kinds.push_back(line.substr(kind, line.find(':', kind) - kind));
            }
        }
        return kinds;
    }
    // An area's closing line begins "area ", as in "area 001 Games: ...". When there are as many
    // of these as lines, the check found nothing.
    size_t summaries() const {
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("area "); }));
    }
};

// Runs --check on the given app folder, with any further flags behind it, and returns what came
// out.
Checked check(const std::filesystem::path& appFolder, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--check", "--app-folder", appFolder.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out;
    std::ostringstream err;
    Checked checked;
    // The default folder leads nowhere, so the result depends on --app-folder being heeded.
    checked.status = runBatchCommand(args, "/nowhere", out, err);
    std::istringstream lines(out.str());
    // getline drops the line ends and yields no empty line after the last one, so the size of
    // lines is the number of lines printed.
    for (std::string line; std::getline(lines, line);) {
        checked.lines.push_back(line);
    }
    checked.err = err.str();
    return checked;
}

void copyBoard(const std::filesystem::path& to) {
    // Tests work on a copy, so files they add, such as lists.ini, stay out of the example itself.
    // The build has to define the macro.
    std::filesystem::copy(KOLVANE_EXAMPLE_BOARD, to, std::filesystem::copy_options::recursive);
}

TEST(CheckCommand, FindsNothingOnTheExampleBoard) {
    test::TempFolder board;
    copyBoard(board.path());
    const Checked checked = check(board.path());
    EXPECT_EQ(checked.status, BatchSuccess) << checked.err;
    // Three lines that are all summaries leave no room for a finding.
    ASSERT_EQ(checked.lines.size(), 3u);
    // The brackets at the end of a summary hold the list's path, its layout letter and the reading
    // in force.
    EXPECT_EQ(checked.lines[0], "area 001 Games: 16 lines, 7 entries, no findings (" +
                                    std::string("lists/games.bbs") + ", N, read = exact)");
    EXPECT_EQ(checked.summaries(), 3u);
    EXPECT_EQ(checked.err, "");
    // Nothing written: no page, no site folder.
    EXPECT_FALSE(std::filesystem::exists(board / "site"));
}

TEST(CheckCommand, FindsNothingOnTheExampleBoardReadLeniently) {
    test::TempFolder board;
    copyBoard(board.path());
    // The section [*] holds for all lists, so one entry switches the whole board to the lenient
    // reading.
    board.write(ListReadingsFileName, crlfLines({"[*]", "read = lenient"}));
    const Checked checked = check(board.path());
    EXPECT_EQ(checked.status, BatchSuccess);
    // Says that each line is a summary, without fixing how many areas the example has.
    EXPECT_EQ(checked.summaries(), checked.lines.size());
}

// The real lists, each in an area with the letter its sysop set or its name suggests,
// and what the exact reading gets wrong in it, found by hand.
struct SampleCase {
    const char* name;
    const char* file;
    const char* letter;
    // Kinds of finding that must turn up at least once; further kinds in the same list are
    // allowed.
    std::vector<std::string> problems;
};

TEST(CheckCommand, NamesTheProblemOfEveryRealSample) {
    const std::filesystem::path samples = KOLVANE_REAL_SAMPLES;
    // A machine without the sample folder skips the test instead of failing it.
    if (!std::filesystem::is_directory(samples)) {
        GTEST_SKIP() << "no samples at " << samples;
    }
    const std::vector<SampleCase> cases{
        {"AminetAmiga",
         "enigma-examples_aminet_amiga_cdrom-walnut_creek.files.bbs",
         "N",
         {"header"}},
        {"AminetCd", "enigma-examples_aminet_cd_10-1996.files.bbs", "N", {"long-name"}},
        {"CpmCdrom", "enigma-examples_cpm_cdrom-walnut_creek-1994.files.bbs", "N", {"header"}},
        {"FilesLstAsExtended",
         "enigma-examples_expanding_your_bbs-david_wolfe-1995.files.bbs",
         "E",
         {"layout"}},
        {"GusArchive",
         "enigma-examples_gus_archive-toastednet_org.files.bbs",
         "N",
         {"counter", "continuation"}},
        {"NightOwl", "enigma-examples_night_owl_7-1992.files.bbs", "N", {"counter"}},
        {"Gutenberg",
         "enigma-examples_project_gutenberg_cdrom-walnut_creek-1994.files.bbs",
         "N",
         {"header"}},
        {"Unknown1", "enigma-examples_unknown1.files.bbs", "N", {"rule", "continuation"}},
        {"RussianDocs", "superhackerdocs_russian-docs-area.files.bbs", "N", {"encoding"}},
        {"FarManager",
         "temperature-system_farmanager-style-cp866-pipe.files.bbs",
         "N",
         {"long-name", "encoding"}},
        {"QuotedNames", "qa-portfolio_quoted-long-names-utf8.files.bbs", "N", {"quoted-name"}},
        {"DoorGameDiz", "edandd_door-game-single-desc-cp437.files.bbs", "N", {"not-a-list"}},
        {"PackingList", "street-shuffle_shareware-packing-list.files.lst", "L", {"header"}},
        {"BoxedDiz", "street-shuffle_boxed-cp437.file_id.diz", "N", {"not-a-list"}},
        {"PlainDiz", "superhackerdocs_inter54-plain.file_id.diz", "N", {"not-a-list"}},
        {"TwoLineDiz", "superhackerdocs_nethfaq-2line.file_id.diz", "N", {"not-a-list"}},
    };
    test::TempFolder board;
    // The check wants a board that is set up, as a run does.
    test::TestBoard setUp;
    // The pages are numbered 1.html, 2.html and so on, so no two areas share one and no finding
    // about page names mixes in.
    for (size_t i = 0; i < cases.size(); ++i) {
        setUp.areas.push_back({.name = cases[i].name,
                               .listPath = std::string("lists\\") + cases[i].file,
                               .layout = cases[i].letter,
                               .page = std::to_string(i + 1) + ".html",
                               .list = test::readFile(samples / cases[i].file)});
    }
    setUp.write(board.path());

    const Checked checked = check(board.path());
    EXPECT_EQ(checked.status, BatchFindings);
    // An area gets its summary even when its list turns out to be no list at all.
    EXPECT_EQ(checked.summaries(), cases.size());
    for (const SampleCase& c : cases) {
        // Findings name the list relative to the app folder and with "/", though the board stores
        // it with "\".
        const std::vector<std::string> kinds =
            checked.kindsFor(std::filesystem::path("lists") / c.file);
        for (const std::string& problem : c.problems) {
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), problem), kinds.end())
                << c.name << " lacks " << problem;
        }
    }
}

// The real lists with the reading a sysop would set (examples/real-lists.ini) and a files
// folder holding their files under the names as listed: nothing left to find.
TEST(CheckCommand, FindsNothingInTheRealListsReadAsTheirSysopsWould) {
    const std::filesystem::path samples = KOLVANE_REAL_SAMPLES;
    if (!std::filesystem::is_directory(samples)) {
        GTEST_SKIP() << "no samples at " << samples;
    }
    test::TempFolder board;
    // In this table a line that begins "= " opens an area with its name, layout letter and list.
    // The lines after it name that area's files, one each. Empty lines and those that begin with
    // "#" are skipped.
    std::ifstream table(std::filesystem::path(KOLVANE_REAL_LISTS_TABLE));
    test::TestBoard setUp;
    std::string area;
    int number = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.starts_with("= ")) {
            // The extraction splits at blanks, so none of the three fields may contain one.
            std::istringstream fields(line.substr(2));
            std::string letter;
            std::string list;
            fields >> area >> letter >> list;
            setUp.areas.push_back({.name = area,
                                   .listPath = "real\\" + list,
                                   .layout = letter,
                                   .virtualPath = "/files/" + area + "/",
                                   .page = std::to_string(++number) + ".html",
                                   .list = test::readFile(samples / list)});
        } else {
            // The whole line is the file name, blanks included. back() needs an area, so the table
            // must have a "= " line before its first file.
            setUp.areas.back().files.push_back("files\\" + area + "\\" + line);
        }
    }
    // Guards against a table that could not be opened or is almost empty: the loop would have run
    // few times or not at all, and the checks below would say little.
    ASSERT_GT(number, 10);
    // The readings come from the example file itself, so the test also holds that file to the
    // lists it is written for.
    setUp.listsIni = test::readFile(KOLVANE_REAL_LISTS_READING);
    setUp.write(board.path());

    const Checked checked = check(board.path());
    EXPECT_EQ(checked.status, BatchSuccess);
    EXPECT_EQ(checked.summaries(), static_cast<size_t>(number));
    for (const std::string& line : checked.lines) {
        EXPECT_NE(line.find("no findings"), std::string::npos) << line;
    }
}

class CheckCommandBoard : public testing::Test {
protected:
    // The area names its list but gives it no text. Most tests write lists/files.bbs themselves,
    // and the one about a list that cannot be opened relies on its absence.
    void SetUp() override {
        // The check wants a board that is set up, as a run does.
        test::TestBoard{.areas = {{.name = "Files", .listPath = "lists\\files.bbs"}}}.write(
            board.path());
    }
    Checked run(std::vector<std::string> extra = {}) { return check(board.path(), extra); }

    test::TempFolder board;
};

// The summary tells which code page encoding = guess read the list in, and the others
// its lines were read in where it mixes them.
TEST_F(CheckCommandBoard, NamesTheGuessedCodePageAndTheOnesAListMixes) {
    // In code page 437 the bytes 81, 84 and 94 are u, a and o with umlaut, so both lines read as
    // German.
    const std::string cp437 = crlfLines({"SPIELE.ZIP   Spiele f\x81r Kinder, sch\x94n und \x84lter",
                                         "ZAUBER.ZIP   Zauberw\x81rfel f\x81r Anf\x84nger"});
    struct GuessCase {
        std::string lines;
        std::string summaryEnd;
    };
    // Plain ASCII gives nothing to guess from, and the German lines alone give cp437. The last
    // case adds two lines in which E9 and FC are latin1 letters and one in which C3 A9 is UTF-8,
    // hence the counts 2 and 1.
    for (const GuessCase& c : std::vector<GuessCase>{
             {crlfLines({"DOOM.ZIP     Doom shareware"}), "encoding = guess: nothing past ASCII)"},
             {cp437, "encoding = guess: cp437)"},
             {cp437 + crlfLines({"CAFE.ZIP     Caf\xe9 f\xfcr alle", "BAR.ZIP      Caf\xe9 au lait",
                                 "UTF.ZIP      Caf\xc3\xa9"}),
              "encoding = guess: cp437, mixed with latin1 in 2 lines and utf-8 in 1 line)"}}) {
        board.write("lists/files.bbs", c.lines);
        board.write(ListReadingsFileName, "[*]\nencoding = guess\n");
        const Checked checked = run();
        ASSERT_FALSE(checked.lines.empty());
        // The board has one area, whose summary comes last, after any findings.
        EXPECT_TRUE(checked.lines.back().ends_with(c.summaryEnd)) << checked.lines.back();
    }
    // Only under guess.
    board.write(ListReadingsFileName, "[*]\nencoding = cp437\n");
    const Checked named = run();
    ASSERT_FALSE(named.lines.empty());
    EXPECT_EQ(named.lines.back().find("encoding"), std::string::npos) << named.lines.back();
}

TEST_F(CheckCommandBoard, ExitsTwoForReadingsItCannotRead) {
    // The list itself is in order, so the refusal can come from the readings alone.
    board.write("lists/files.bbs", crlfLines({"A.ZIP        One"}));
    board.write(ListReadingsFileName, crlfLines({"[*]", "links = somewhere"}));
    const Checked checked = run();
    EXPECT_EQ(checked.status, BatchUsageError);
    // There is no summary either: the check ends before it reports on a list.
    EXPECT_TRUE(checked.lines.empty());
    EXPECT_NE(checked.err.find((board / ListReadingsFileName).string() + ":2: "), std::string::npos)
        << checked.err;
    EXPECT_NE(checked.err.find("somewhere"), std::string::npos);
}

TEST_F(CheckCommandBoard, ExitsTwoForPageOptions) {
    // Options that shape pages are refused together with --check and not silently ignored.
    for (const char* flag : {"--no-index", "--color=blue", "--preview"}) {
        const Checked checked = run({flag});
        EXPECT_EQ(checked.status, BatchUsageError) << flag;
        EXPECT_NE(checked.err.find("--check writes no page"), std::string::npos) << checked.err;
    }
}

TEST_F(CheckCommandBoard, TellsAListThatCannotBeOpened) {
    const Checked checked = run();
    EXPECT_EQ(checked.status, BatchFindings);
    // The finding and then the summary: a list that cannot be opened does not drop its area from
    // the report.
    ASSERT_EQ(checked.lines.size(), 2u);
    EXPECT_EQ(checked.lines[0], std::string("lists/files.bbs") +
                                    ":0: unreadable: cannot be opened: No such file or directory");
}

// As the run would write them: a page outside the web root fails, and a page two areas
// name is the later one's.
TEST_F(CheckCommandBoard, TellsPageNamesThatLeaveTheWebRootOrCollide) {
    board.write("lists/files.bbs", crlfLines({"A.ZIP        One"}));
    // "..\out.html" climbs out of site/. "sub\..\files.html" comes down to files.html, the page of
    // the first area, so the clash shows once the path is resolved and not by comparing the names
    // as written.
    test::writeAreas(board.path(), {{.name = "Files",
                                     .listPath = "lists\\files.bbs",
                                     .virtualPath = "/f/",
                                     .page = "files.html"},
                                    {.name = "Out",
                                     .listPath = "lists\\files.bbs",
                                     .virtualPath = "/f/",
                                     .page = "..\\out.html"},
                                    {.name = "Again",
                                     .listPath = "lists\\files.bbs",
                                     .virtualPath = "/f/",
                                     .page = "sub\\..\\files.html"}});
    const Checked checked = run();
    EXPECT_EQ(checked.status, BatchFindings);
    const std::string areaBase = "gacfg.dat";
    ASSERT_EQ(checked.lines.size(), 5u);
    EXPECT_EQ(checked.lines[0], areaBase +
                                    ":10: page-name: area 002 Out: the page file name leads out "
                                    "of the web root, " +
                                    std::string("out.html"));
    EXPECT_EQ(checked.lines[1], areaBase +
                                    ":15: page-name: area 003 Again writes the page of area 001 "
                                    "Files, " +
                                    std::string("site/files.html"));
    EXPECT_EQ(checked.summaries(), 3u);
}

TEST_F(CheckCommandBoard, TellsALineCutAtTheLongestLine) {
    // 70 * 1024 gives 71680 characters of description, enough to pass the longest line the reader
    // takes. The short line after it must give no finding.
    board.write("lists/files.bbs",
                "A.ZIP        " + std::string(70 * 1024, 'x') + "\r\nB.ZIP        Two\r\n");
    const Checked checked = run();
    EXPECT_EQ(checked.status, BatchFindings);
    EXPECT_EQ(checked.kindsFor("lists/files.bbs"), std::vector<std::string>{"cut-line"});
    EXPECT_NE(checked.lines[0].find(":1: cut-line: "), std::string::npos) << checked.lines[0];
}

// The files folder of lists.ini, relative to the app folder, holds the files under the
// names as listed: lower-cased links miss them, links from the disk find them.
TEST_F(CheckCommandBoard, LooksIntoTheFilesFolderLinksCannotFind) {
    // GONE.ZIP has no file, and EXTRA.ZIP below has no entry. PhoneCall.lha has both, but in mixed
    // case, so its outcome depends on how the links are made.
    board.write("lists/files.bbs", crlfLines({"PhoneCall.lha Phone", "GONE.ZIP     Gone"}));
    board.write("files/PhoneCall.lha", "x");
    board.write("files/EXTRA.ZIP", "x");
    board.write(ListReadingsFileName, crlfLines({"[lists\\files.bbs]", "files = files"}));
    Checked checked = run();
    EXPECT_EQ(checked.status, BatchFindings);
    // The links phonecall.lha and gone.zip both miss. PhoneCall.lha still does not count as
    // unlisted, which leaves EXTRA.ZIP as the one unlisted file.
    EXPECT_EQ(checked.kindsFor("lists/files.bbs"),
              (std::vector<std::string>{"missing-file", "missing-file", "unlisted-file"}));

    // With the names taken from the disk PhoneCall.lha is found, and GONE.ZIP alone stays missing.
    board.write(ListReadingsFileName,
                crlfLines({"[lists\\files.bbs]", "files = files", "links = disk"}));
    checked = run();
    EXPECT_EQ(checked.kindsFor("lists/files.bbs"),
              (std::vector<std::string>{"missing-file", "unlisted-file"}));

    // A files folder that does not exist gives one finding for the list, not one for each entry.
    board.write(ListReadingsFileName,
                crlfLines({"[lists\\files.bbs]", "files = nowhere", "links = disk"}));
    checked = run();
    EXPECT_EQ(checked.kindsFor("lists/files.bbs"), std::vector<std::string>{"unreadable"});
}

// Names from the list and from the files folder reach the sysop's terminal: an escape
// sequence in one must not set the clipboard or clear the screen, a line end in one
// must not start a finding of its own.
TEST_F(CheckCommandBoard, ShowsTheControlsInNamesVisibly) {
    test::writeAreas(board.path(), {{.name = "Files\x1b[2J", .listPath = "lists\\files.bbs"}});
    // The second name is split after \x08 because the B behind it would be read as a further hex
    // digit.
    board.write("lists/files.bbs",
                crlfLines({"A\x1b]52;c;cm0gLXJmIH4=\aLONG.ZIP One",
                           "\"Q\x1b[2J\x08"
                           "B.ZIP\" Two",
                           "GONE\x1b[H.ZIP  Three", "GOOD1.ZIP    Four", "GOOD2.ZIP    Five",
                           "GOOD3.ZIP    Six", "GOOD4.ZIP    Seven"}));
    // Written in lower case, as the links are by default, so the four GOOD entries find their
    // files and add no findings.
    for (const char* name : {"good1.zip", "good2.zip", "good3.zip", "good4.zip"}) {
        board.write(std::string("files/") + name, "x");
    }
    board.write("files/x\nlists\\files.bbs:9: header: forged", "x");
    board.write("files/\x1b]8;;evil.test\x1b\\.ZIP", "x");
    board.write(ListReadingsFileName, crlfLines({"[*]", "files = files"}));

    const Checked checked = run();
    EXPECT_EQ(checked.status, BatchFindings);
    const std::string list = std::string("lists/files.bbs");
    const std::vector<std::string> expected{
        list + ":1: long-name: the name A\\x1B]52;c;cm0gLXJmIH4=\\x07LONG.ZIP has ",
        list + ":2: quoted-name: the name \"Q\\x1B[2J\\x08B.ZIP\" is in double quotes",
        list + ":3: missing-file: the link names gone\\x1B[h.zip, which is not in the files folder",
        list + ":0: unlisted-file: \\x1B]8;;evil.test\\x1B\\.ZIP is in the files folder",
        list + ":0: unlisted-file: x\\x0Alists\\files.bbs:9: header: forged is in",
        "area 001 Files\\x1B[2J: 7 lines, 7 entries, "};
    for (const std::string& start : expected) {
        EXPECT_NE(std::find_if(checked.lines.begin(), checked.lines.end(),
                               [&](const std::string& line) { return line.starts_with(start); }),
                  checked.lines.end())
            << "no line starts " << start << "\n"
            << testing::PrintToString(checked.lines);
    }
    // All lines but the summary must be findings on this list. A name printed raw would add a line
    // that starts with "lists\files.bbs", which the prefix with "/" does not match, and the two
    // numbers would differ.
    EXPECT_EQ(checked.kindsFor("lists/files.bbs").size(), checked.lines.size() - 1);
    for (const std::string& line : checked.lines) {
        // The lines are already cut at their ends, so no control character needs an exception
        // here. The cast keeps bytes from 0x80 up from turning negative.
        EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        })) << line;
    }
}

// A Ctrl-Z before more entries ends the list for the exact reading: the check says how
// much it hides. One at the end, as DOS editors write it, hides nothing.
TEST_F(CheckCommandBoard, TellsACtrlZThatHidesEntries) {
    // The first Ctrl-Z stands right before B.ZIP and the second ends the file. The literal is
    // split there because "\x1aB" would be read as one longer hex escape.
    const std::string list =
        "A.ZIP        One\r\n\x1a"
        "B.ZIP        Two\r\n\r\n"
        "C.ZIP        Three\r\n\x1a";
    board.write("lists/files.bbs", list);
    Checked checked = run();
    EXPECT_EQ(checked.status, BatchFindings);
    ASSERT_EQ(checked.lines.size(), 2u);
    EXPECT_EQ(checked.lines[0],
              std::string("lists/files.bbs") +
                  ":1: ctrl-z: a Ctrl-Z (byte 26) after this line ends the list, and the 2 lines "
                  "after it are not read, 2 entries among them; read = lenient reads on past it");
    EXPECT_NE(checked.lines[1].find(": 1 line, 1 entry, 1 finding"), std::string::npos)
        << checked.lines[1];

    // Read on past the Ctrl-Z, the list has A, B, an empty line and C: 4 lines and 3 entries.
    board.write(ListReadingsFileName, crlfLines({"[*]", "read = lenient"}));
    checked = run();
    EXPECT_EQ(checked.status, BatchSuccess);
    EXPECT_NE(checked.lines[0].find(": 4 lines, 3 entries, no findings"), std::string::npos)
        << checked.lines[0];

    // Without the file the list is read exactly again, the reading for which a Ctrl-Z ends it.
    std::filesystem::remove(board / ListReadingsFileName);
    // Behind the Ctrl-Z come nothing, empty lines, or blanks and a rule. None of these is an
    // entry, so there is nothing to report.
    for (const char* end : {"\x1a", "\x1a\r\n\r\n", "\x1a  \r\n-----\r\n"}) {
        board.write("lists/files.bbs", std::string("A.ZIP        One\r\n") + end);
        EXPECT_EQ(run().status, BatchSuccess);
    }
}

TEST_F(CheckCommandBoard, TellsFilesThatDifferOnlyInCase) {
    board.write("lists/files.bbs", crlfLines({"GAME.ZIP     Game"}));
    board.write("files/GAME.ZIP", "x");
    // Needs a file system that tells case apart, or this would overwrite the first file. The list
    // has one entry for the two files, so one is left over as unlisted, and the pair is told once
    // more as a case clash.
    board.write("files/game.zip", "an upload");
    board.write(ListReadingsFileName,
                crlfLines({"[lists\\files.bbs]", "files = files", "links = disk"}));
    const Checked checked = run();
    EXPECT_EQ(checked.status, BatchFindings);
    EXPECT_EQ(checked.kindsFor("lists/files.bbs"),
              (std::vector<std::string>{"unlisted-file", "case-clash"}));
}

}  // namespace
// A section typed with "/" reads its list; one that leads to no area's list is told
// at its line, with the check's reading of the list unchanged.
TEST_F(CheckCommandBoard, TellsASectionThatNamesNoAreasList) {
    // Read exactly, a name this long would be a finding, so its absence below shows that the
    // section took effect.
    board.write("lists/files.bbs", crlfLines({"TEMPERATURE_SYSTEM.INO Sensors"}));
    board.write(ListReadingsFileName,
                crlfLines({"[*]", "case = keep", "", "[lists/files.bbs]", "read = lenient",
                           "[lists/other.bbs]", "read = lenient"}));
    const Checked checked = run();
    EXPECT_EQ(checked.status, BatchFindings);
    // Read leniently, the long name is no finding.
    EXPECT_TRUE(checked.kindsFor("lists/files.bbs").empty());
    // The first line is about lists.ini and not about the list, which is why kindsFor did not
    // return it.
    ASSERT_EQ(checked.lines.size(), 2u);
    EXPECT_EQ(checked.lines[0],
              "lists.ini:6: section: [lists/other.bbs] names no area's list: no list is read "
              "with its keys");
    EXPECT_NE(checked.lines[1].find("read = lenient"), std::string::npos) << checked.lines[1];
}

// A page of nothing but "(offline)" entries, or of none, when no entry finds its file.
TEST_F(CheckCommandBoard, TellsAnAreaWhoseEntriesAllMissTheirFiles) {
    board.write("lists/files.bbs", crlfLines({"A.ZIP        One", "B.ZIP        Two"}));
    board.write("files/OTHER.ZIP", "x");
    // A value for the missing key, whether B.ZIP has its file, and the kinds expected in printed
    // order.
    struct Case {
        const char* missing;
        bool fileThere;
        std::vector<std::string> kinds;
    };
    // With mark or hide a missing file is no finding by itself, but all-missing is told once when
    // both entries miss. One file found is enough to drop it. With show each miss is a finding and
    // all-missing is not added. OTHER.ZIP has no entry in any case.
    const Case cases[] = {
        {"mark", false, {"unlisted-file", "all-missing"}},
        {"hide", false, {"unlisted-file", "all-missing"}},
        {"mark", true, {"unlisted-file"}},
        {"show", false, {"missing-file", "missing-file", "unlisted-file"}},
    };
    for (const Case& c : cases) {
        if (c.fileThere) {
            // Lower case, as the links are by default, so the file serves the entry B.ZIP.
            board.write("files/b.zip", "x");
        }
        board.write(ListReadingsFileName, crlfLines({"[lists\\files.bbs]", "files = files",
                                                     std::string("missing = ") + c.missing}));
        const Checked checked = run();
        EXPECT_EQ(checked.kindsFor("lists/files.bbs"), c.kinds) << c.missing << c.fileThere;
        // Lets the next case start without the file. remove does nothing when the file is not
        // there.
        std::filesystem::remove(board / "files/b.zip");
    }
}

// A list kept among the files, its own or another area's, is no file an entry should name.
TEST_F(CheckCommandBoard, TakesListsInTheFilesFolderForNoUnlistedFiles) {
    // Both lists lie in files/ and both areas use that folder, so the look into it meets the
    // area's own list and the other one's.
    test::writeAreas(
        board.path(),
        {{.name = "Files", .listPath = "files\\files.bbs", .list = crlfLines({"A.ZIP        One"})},
         {.name = "More",
          .listPath = "files\\more.bbs",
          .virtualPath = "/more/",
          .page = "002.html",
          .list = crlfLines({"A.ZIP        One again"})}});
    board.write("files/a.zip", "x");
    board.write("files/EXTRA.ZIP", "x");
    board.write(ListReadingsFileName, crlfLines({"[*]", "missing = mark", "files = files/"}));
    const Checked checked = run();
    // The one finding is for EXTRA.ZIP: a.zip is named by both lists, and the two .bbs files are
    // passed over.
    ASSERT_EQ(checked.kindsFor("files/files.bbs"), std::vector<std::string>{"unlisted-file"});
    EXPECT_EQ(checked.kindsFor("files/more.bbs"), std::vector<std::string>{"unlisted-file"});
    for (const std::string& line : checked.lines) {
        EXPECT_EQ(line.find(".bbs is in the files folder"), std::string::npos) << line;
    }
}

// A list outside the app folder keeps its whole path.
TEST_F(CheckCommandBoard, NamesListsOutsideTheAppFolderWhole) {
    test::TempFolder elsewhere;
    // The quoted name draws one finding, so the path can be checked in a finding as well as in the
    // summary.
    const std::filesystem::path list = elsewhere.write("files.bbs", crlfLines({"\"A.ZIP\" One"}));
    test::writeAreas(board.path(), {{.name = "Files", .listPath = list.string()}});
    const Checked checked = run();
    EXPECT_EQ(checked.kindsFor(list), std::vector<std::string>{"quoted-name"});
    EXPECT_NE(checked.lines.back().find("(" + list.string() + ", N"), std::string::npos)
        << checked.lines.back();
}

}  // namespace kolvane
