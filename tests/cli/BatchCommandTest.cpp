/*
 * Runs runBatchCommand inside the test process on a throwaway app folder and compares its exit
 * status, both streams and the pages on disk with what is expected. BatchCommandTest builds the
 * folder, run() empties the captured text and makes one call, and the assertions then read out,
 * err and board. The parameterised classes reuse that fixture for tables of flags, refused command
 * lines, lost streams and boards not set up. Some tests make several runs on one board, so what an
 * earlier run left on disk is part of the input of a later one.
 */
#include "cli/BatchCommand.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "cli/BatchArguments.h"
#include "core/run/Messages.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::PrintTo;

// Takes the platform's own wording for an errno value, so the expected failure texts below need
// not spell it out.
std::string reason(int errnoValue) {
    return std::strerror(errnoValue);
}

// An app folder of two areas whose pages go to site/, run in-process with captured
// streams.
class BatchCommandTest : public testing::Test {
protected:
    // Sets the locale first, then writes pcfg.dat, then the two areas with their lists. No page is
    // made here: site/ exists but is empty, which the tests that expect an empty listing rely on.
    void SetUp() override {
        // The download times follow LC_NUMERIC; the tests pin it.
        const char* lcAll = getenv("LC_ALL");
        // The value is copied because a later setenv may overwrite the text getenv points to.
        // nullopt stands for a variable that was not set, which TearDown must tell from one set to
        // an empty string.
        savedLcAll_ = lcAll ? std::optional<std::string>(lcAll) : std::nullopt;
        // LC_ALL outranks LC_NUMERIC, so setting it alone is enough. Under a locale with a decimal
        // comma the "1.7" expected in PageOptionFlags could come out as "1,7".
        setenv("LC_ALL", "C", 1);

        // The path leads to no program, so --preview fails in a known way unless a test writes
        // other settings.
        writeSettings("/nonexistent/browser");
        // The Games list has three lines but counts as two entries, since the line led by "|"
        // continues GAME1.ZIP. Its "<game>" shows whether the pages escape text. Tools names no
        // layout and gets the default of the test area.
        test::writeAreas(board.path(),
                         {{.name = "Games",
                           .listPath = "lists\\games.bbs",
                           .layout = "E",
                           .virtualPath = "/files/games/",
                           .page = "001.html",
                           .list = crlfLines({"GAME1.ZIP      123456 01-Sep-97  A nice game",
                                              "                               | with two levels",
                                              "DOOM.ZIP         1000 02-Sep-97  Another <game>"})},
                          {.name = "Tools",
                           .listPath = "lists\\tools.bbs",
                           .virtualPath = "/files/tools/",
                           .page = "002.html",
                           .list = crlfLines({"PKZIP.EXE    Archiver"})}});
    }
    // The environment belongs to the whole test process, so the old state is put back for the
    // tests that follow.
    void TearDown() override {
        if (savedLcAll_) {
            setenv("LC_ALL", savedLcAll_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }

    // pcfg.dat alone, with its web root site/.
    void writeSettings(const std::string& browser) {
        // The web root is the fourth of the five settings and the browser the fifth. As the area
        // base is left out, a test can change the browser and keep the areas SetUp wrote.
        test::TestBoard{.settings = {{"Test Board", "bbs.test", "sysop@test", "site\\", browser}},
                        .areaBase = false}
            .write(board.path());
    }

    // The board is passed as the default app folder, so args hold just the flags under test. Both
    // streams are emptied first, so the expected texts of a second run do not contain those of the
    // first.
    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return runBatchCommand(args, board.path(), out, err);
    }

    std::string sitePath(const std::string& name) const { return (board / "site" / name).string(); }

    // gtest makes a new fixture object for each test, so the folder and the streams start fresh.
    test::TempFolder board;
    std::ostringstream out;
    std::ostringstream err;

private:
    std::optional<std::string> savedLcAll_;
};

// Pins the complete text of a plain run. Results go to stdout and the program's questions to
// stderr, where the run answers them itself: the preview question gets No because --preview is not
// given.
TEST_F(BatchCommandTest, WritesEveryPageAndReportsEach) {
    EXPECT_EQ(run({}), BatchSuccess);
    EXPECT_EQ(board.listing("site"), "001.html 002.html idxfilebase.html");
    EXPECT_EQ(out.str(), "001 Games: 2 entries, " + sitePath("001.html") +
                             "\n"
                             "002 Tools: 1 entry, " +
                             sitePath("002.html") +
                             "\n"
                             "2 area pages written, index page " +
                             sitePath("idxfilebase.html") + "\n");
    EXPECT_EQ(err.str(),
              "kolvane-gen: Creating HTML Pages can Take some time! hit <OK> to Continue!\n"
              "kolvane-gen: Do You Want To Preview The Created Pages ? No\n");
}

// A second run leaves the pages whose inputs are unchanged and says so; --full
// writes them all.
TEST_F(BatchCommandTest, ASecondRunLeavesUnchangedPagesAndFullWritesThem) {
    ASSERT_EQ(run({}), BatchSuccess);
    // The new list changes what 001.html is made of and nothing else. Of the three pages one is
    // rewritten; the two counted as unchanged are 002.html and the index page, which the summary
    // still names.
    board.write("lists/games.bbs", crlfLines({"DOOM.ZIP     Doom shareware"}));
    EXPECT_EQ(run({}), BatchSuccess);
    EXPECT_EQ(out.str(), "001 Games: 1 entry, " + sitePath("001.html") +
                             "\n"
                             "1 area page written, index page " +
                             sitePath("idxfilebase.html") + ", 2 pages unchanged\n");
    EXPECT_EQ(err.str(),
              "kolvane-gen: Creating HTML Pages can Take some time! hit <OK> to Continue!\n"
              "kolvane-gen: Pages left as they were, since nothing they are made of has "
              "changed: 2\n"
              "kolvane-gen: Do You Want To Preview The Created Pages ? No\n");
    // Nothing has changed since the run before, yet both area pages are written and the summary
    // ends without a count of unchanged pages.
    EXPECT_EQ(run({"--full"}), BatchSuccess);
    EXPECT_TRUE(out.str().ends_with("2 area pages written, index page " +
                                    sitePath("idxfilebase.html") + "\n"))
        << out.str();
}

// After --remove-area the areas move up, and the page the last area had goes; the
// summary and the messages say so.
TEST_F(BatchCommandTest, ARunAfterAnAreaIsRemovedRemovesThePageNoAreaHas) {
    // Puts 001.html and 002.html on disk. Without this run there would be no page left over for
    // the last one to remove.
    ASSERT_EQ(run({}), BatchSuccess);
    // Takes Games out, so Tools becomes area 1. The plain run after it writes Tools as 001.html
    // and removes 002.html.
    ASSERT_EQ(run({"--remove-area", "1"}), BatchSuccess);
    EXPECT_EQ(run({}), BatchSuccess);
    EXPECT_EQ(board.listing("site"), "001.html idxfilebase.html");
    EXPECT_TRUE(out.str().ends_with("1 area page written, index page " +
                                    sitePath("idxfilebase.html") +
                                    ", 1 page of removed areas removed\n"))
        << out.str();
    EXPECT_NE(err.str().find("kolvane-gen: Pages of areas no longer in the area base were "
                             "removed: 1\n"),
              std::string::npos)
        << err.str();
}

// Whether `text` holds a byte that steers a terminal, but the line ends of its lines.
bool holdsControls(const std::string& text) {
    // The cast is needed because plain char may be signed: a UTF-8 byte such as 0xC2 would be
    // negative and count as below 0x20. Bytes from 0x80 up pass here, so the two-byte controls in
    // the area name are checked by their exact text.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

// An area name or a browser path from the settings reaches the log as text: an escape
// sequence cannot steer the terminal, a line end cannot start a line of its own. The
// pages keep the names as they are.
TEST_F(BatchCommandTest, NamesAndMessagesShowTheirControlsVisibly) {
    writeSettings("/nonexistent/\x1b[2Jbrowser");
    // The second name holds U+0085 and U+009B in UTF-8, a line end and the start of a control
    // sequence. Its literal is split because "\x9b2" would be read as one hex escape. The lists
    // are still those of SetUp, hence 2 entries and 1.
    test::writeAreas(board.path(), {{.name = "Games\x1b]52;c;eA==\a",
                                     .listPath = "lists\\games.bbs",
                                     .layout = "E",
                                     .virtualPath = "/files/games/"},
                                    {.name = "Tools\xc2\x85\xc2\x9b"
                                             "2J",
                                     .listPath = "lists\\tools.bbs",
                                     .virtualPath = "/files/tools/",
                                     .page = "002.html"}});
    // --preview makes the run try the browser, which brings its path into the messages.
    EXPECT_EQ(run({"--preview"}), BatchSuccess);
    EXPECT_TRUE(out.str().starts_with("001 Games\\x1B]52;c;eA==\\x07: 2 entries, " +
                                      sitePath("001.html") +
                                      "\n002 Tools\\xC2\\x85\\xC2\\x9B2J: 1 entry, "))
        << out.str();
    // The line end at the front of the searched text makes sure that the message begins a line of
    // its own.
    EXPECT_NE(err.str().find("\nkolvane-gen: /nonexistent/\\x1B[2Jbrowser: "), std::string::npos)
        << err.str();
    EXPECT_FALSE(holdsControls(out.str())) << out.str();
    EXPECT_FALSE(holdsControls(err.str())) << err.str();
    // The visible form is meant for the streams: a "\x" here would mean that it had reached the
    // page.
    EXPECT_EQ(board.read("site/idxfilebase.html").find("\\x"), std::string::npos);

    board.write("lists.ini", crlfLines({"[*]", "encoding = \x1b[2J\x1b[H"}));
    EXPECT_EQ(run({}), BatchUsageError);
    EXPECT_NE(err.str().find("\nkolvane-gen: " + (board / "lists.ini").string() +
                             ":2: \"\\x1B[2J\\x1B[H\" is no value of encoding"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(holdsControls(err.str())) << err.str();
}

// The summary names each file of the extras that was written, and only those.
TEST_F(BatchCommandTest, SummaryNamesTheSiteFilesWritten) {
    // Both area pages are expected as written in all three runs, whose flags differ from one to
    // the next, so one text serves for them.
    const std::string pages = "2 area pages written, index page " + sitePath("idxfilebase.html");
    EXPECT_EQ(run({"--new-files", "7", "--feed", "--search"}), BatchSuccess);
    EXPECT_TRUE(out.str().ends_with(pages + ", site files " + sitePath("newfiles.html") + ", " +
                                    sitePath("files.json") + ", " + sitePath("newfiles.atom") +
                                    ", " + sitePath("searchindex.txt") + ", " +
                                    sitePath("search.js") + "\n"))
        << out.str();

    // A folder under the name of the file makes writing it fail, for root too. The file must go
    // first, as create_directory does not replace one.
    std::filesystem::remove(board / "site" / "files.json");
    std::filesystem::create_directory(board / "site" / "files.json");
    // A site file that fails is counted as a page in the summary and decides the status, although
    // both area pages and the index were written.
    EXPECT_EQ(run({"--feed"}), BatchPagesFailed);
    EXPECT_TRUE(out.str().ends_with(pages + ", 1 page could not be written\n")) << out.str();
    // files.json is still a folder here. The run succeeds because --search alone does not ask for
    // that file.
    EXPECT_EQ(run({"--search"}), BatchSuccess);
    EXPECT_TRUE(out.str().ends_with(pages + ", site files " + sitePath("searchindex.txt") + ", " +
                                    sitePath("search.js") + "\n"))
        << out.str();
}

// Thirty areas, ten of them with a page that fails, are run with 1, 2 and 7 jobs. Both streams
// must match the one-job run exactly, so the order of the reports may not depend on which page is
// done first.
TEST_F(BatchCommandTest, EveryNumberOfJobsGivesTheSameRun) {
    std::vector<test::TestArea> areas;
    for (int a = 1; a <= 30; ++a) {
        // For a = 3 the page becomes missing\3.html, for a = 4 it is 4.html.
        const std::string n = std::to_string(a);
        // Every third page cannot be written: its folder is missing.
        areas.push_back({.name = "Area " + n,
                         .listPath = "lists\\" + n + ".bbs",
                         .page = (a % 3 ? "" : "missing\\") + n + ".html",
                         .list = crlfLines({"same_" + n + ".zip  one"})});
    }
    test::writeAreas(board.path(), areas);
    std::string oneOut;
    std::string oneErr;
    for (const char* jobs : {"1", "2", "7"}) {
        SCOPED_TRACE(jobs);
        // Pages left by the pass before could be reported as unchanged, and the texts would
        // differ. The empty folder is made again at once because a run that creates the web root
        // says so on stderr.
        std::filesystem::remove_all(board / "site");
        std::filesystem::create_directory(board / "site");
        EXPECT_EQ(run({"--jobs", jobs}), BatchPagesFailed);
        // The first pass supplies the texts the later ones are held against. Area 20 is looked for
        // since 20 is no multiple of 3, so its page is written; its number is padded to three
        // digits.
        if (oneOut.empty()) {
            oneOut = out.str();
            oneErr = err.str();
            EXPECT_NE(oneOut.find("020 Area 20: 1 entry"), std::string::npos) << oneOut;
            continue;
        }
        EXPECT_EQ(out.str(), oneOut);
        EXPECT_EQ(err.str(), oneErr);
    }
}

// The other folder holds no board, so success shows that the flag decided. The last call, without
// the flag, confirms that the default alone is refused.
TEST_F(BatchCommandTest, AppFolderFlagWinsOverTheDefault) {
    test::TempFolder elsewhere;
    out.str("");
    // Called directly, because run() passes the board itself as the default folder.
    EXPECT_EQ(runBatchCommand({"--app-folder", board.path().string()}, elsewhere.path(), out, err),
              BatchSuccess);
    EXPECT_EQ(board.listing("site"), "001.html 002.html idxfilebase.html");
    EXPECT_EQ(runBatchCommand({}, elsewhere.path(), out, err), BatchUsageError);
}

// A set of flags with the texts 001.html must and must not hold after a run with them. An empty
// list checks nothing, so a case may test one side alone.
struct PageCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> present;  // in 001.html
    std::vector<std::string> absent;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second such base.
class PageOptionFlags : public BatchCommandTest, public testing::WithParamInterface<PageCase> {};

TEST_P(PageOptionFlags, ReachThePages) {
    const PageCase& c = GetParam();
    // Ends the test when the run fails, since checks on a page that may not exist would add
    // nothing but noise.
    ASSERT_EQ(run(c.args), BatchSuccess) << err.str();
    const std::string page = board.read("site/001.html");
    for (const std::string& text : c.present) {
        EXPECT_NE(page.find(text), std::string::npos) << "missing: " << text;
    }
    for (const std::string& text : c.absent) {
        EXPECT_EQ(page.find(text), std::string::npos) << "unexpected: " << text;
    }
}

// An absent text shows that a default was replaced and not merely added to, such as SILVER once a
// colour is given. In DecimalMarkBeyondAscii the bytes D9 AB are UTF-8 for 25 * 64 + 43 = 1643, so
// the page holds the mark as &#1643;.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageOptionFlags,
    testing::Values(
        PageCase{"Defaults",
                 {},
                 {"<body bgcolor=\"SILVER\">\r\n", "<center><h1>Test Board</h1></center>\r\n",
                  "\r\n<hr>\r\n", "<B>1.7</B> Min. At 14k4", "mailto:sysop@test",
                  "Back to The Index Page", "another &lt;game&gt;\r\n"},
                 {}},
        PageCase{"Color", {"--color", "Blue"}, {"<body bgcolor=\"BLUE\">\r\n"}, {"SILVER"}},
        PageCase{"Picture",
                 {"--picture", "/img/bg.gif"},
                 {"<body background=\"/img/bg.gif\">\r\n"},
                 {"bgcolor"}},
        PageCase{"Logo",
                 {"--logo", "/img/logo.gif"},
                 {"<center><img src=\"/img/logo.gif\"></center>\r\n"},
                 {"<h1>Test Board</h1>"}},
        PageCase{"NoEmail", {"--no-email"}, {}, {"mailto:"}},
        PageCase{"NoSeparators", {"--no-separators"}, {}, {"\r\n<hr>\r\n"}},
        PageCase{"DecimalMark", {"--decimal-mark", ","}, {"<B>1,7</B> Min. At 14k4"}, {"1.7"}},
        PageCase{"DecimalMarkBeyondAscii",
                 {"--decimal-mark", "\xD9\xAB"},
                 {"<B>1&#1643;7</B> Min. At 14k4"},
                 {}},
        PageCase{"NoIndex", {"--no-index"}, {}, {"Back to The Index Page"}}),
    test::CaseName());

// The flag itself answers the question on stderr with Yes. Without an index page there is no
// preview question, and the run closes with the ready message instead.
TEST_F(BatchCommandTest, NoIndexAnswersTheQuestionAndLeavesAnOldIndexAlone) {
    // The marker text shows that the file is neither rewritten nor removed.
    board.write("site/idxfilebase.html", "old");
    EXPECT_EQ(run({"--no-index"}), BatchSuccess);
    EXPECT_EQ(board.read("site/idxfilebase.html"), "old");
    EXPECT_EQ(err.str(),
              "kolvane-gen: Are you sure you don't want a Index page? Yes\n"
              "kolvane-gen: Creating HTML Pages can Take some time! hit <OK> to Continue!\n"
              "kolvane-gen: HTML files are ready!\n");
    EXPECT_EQ(out.str(), "001 Games: 2 entries, " + sitePath("001.html") +
                             "\n"
                             "002 Tools: 1 entry, " +
                             sitePath("002.html") +
                             "\n"
                             "2 area pages written\n");
}

class RefusedCommandLine : public BatchCommandTest,
                           public testing::WithParamInterface<std::vector<std::string>> {};

// The command line is judged before any work starts, so site/ stays empty and stdout silent. On
// stderr the message comes first and the usage text last.
TEST_P(RefusedCommandLine, WritesNothingAndExits2) {
    EXPECT_EQ(run(GetParam()), BatchUsageError);
    EXPECT_EQ(board.listing("site"), "");
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(err.str().starts_with("kolvane-gen: ")) << err.str();
    EXPECT_TRUE(err.str().ends_with(BatchUsage)) << err.str();
}

// Covers an unknown flag, a misspelt one behind a valid one, an unknown colour, a flag without its
// value, a stray argument, colour and picture together, and a decimal mark of two characters. The
// cases have no names, so gtest numbers them.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCommandLine,
                         testing::Values(std::vector<std::string>{"--bogus"},
                                         std::vector<std::string>{"--no-index", "--colr=red"},
                                         std::vector<std::string>{"--color", "purple"},
                                         std::vector<std::string>{"--no-email", "--logo"},
                                         std::vector<std::string>{"--preview", "site"},
                                         std::vector<std::string>{"--color", "red", "--picture",
                                                                  "bg.gif"},
                                         std::vector<std::string>{"--decimal-mark", "ab"}));

// A stream that takes nothing, as stdout or stderr after their reader went away.
class LostStream : public std::ostream {
public:
    LostStream() : std::ostream(&buffer_) {}

private:
    // The buffer has no put area, so characters written to it end up in overflow. The eof it
    // returns tells the stream that the write failed, and the stream's state turns bad.
    struct Refusing : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
    } buffer_;
};

struct LostCase {
    const char* name;
    std::vector<std::string> args;
    // True puts a LostStream in the place of the capturing stream; false leaves the fixture's own.
    bool outLost;
    bool errLost;
    int status;
};

class LostMessages : public BatchCommandTest, public testing::WithParamInterface<LostCase> {};

// The run goes on to its end; the status tells the messages were lost, but where nothing
// was done at all.
TEST_P(LostMessages, StopNothingAndAreTold) {
    LostStream lost;
    const LostCase& c = GetParam();
    // The cast gives both branches the type std::ostream. LostStream and std::ostringstream have
    // no common type that the conditional operator could choose by itself.
    std::ostream& outStream = c.outLost ? static_cast<std::ostream&>(lost) : out;
    std::ostream& errStream = c.errLost ? static_cast<std::ostream&>(lost) : err;
    // run() passes the fixture's own streams, so the command is called directly here.
    const int status = runBatchCommand(c.args, board.path(), outStream, errStream);
    EXPECT_EQ(status, c.status);
    // Among these cases the plain runs are the ones that write pages: --check and --help write
    // none, and a refused line stops before that.
    if (c.status != BatchUsageError && c.args.empty()) {
        EXPECT_EQ(board.listing("site"), "001.html 002.html idxfilebase.html");
    }
}

// The cases with --check and --help show that lost output changes the status even where no page is
// involved.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostMessages,
    testing::Values(LostCase{"Stdout", {}, true, false, BatchMessagesLost},
                    LostCase{"Stderr", {}, false, true, BatchMessagesLost},
                    LostCase{"CheckFindingsOnStdout", {"--check"}, true, false, BatchMessagesLost},
                    LostCase{"Help", {"--help"}, true, false, BatchMessagesLost},
                    LostCase{"UsageErrorStaysTwo", {"--bogus"}, false, true, BatchUsageError}),
    test::CaseName());

// Help that was asked for goes to stdout and succeeds, unlike the usage text after a refused line,
// which goes to stderr.
TEST_F(BatchCommandTest, HelpWritesNothing) {
    EXPECT_EQ(run({"--help"}), BatchSuccess);
    EXPECT_EQ(out.str(), BatchHelp);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(board.listing("site"), "");
}

TEST_F(BatchCommandTest, VersionWritesNothing) {
    EXPECT_EQ(run({"--version"}), BatchSuccess);
    // The version is spelled out, so this text has to change together with the program's.
    EXPECT_EQ(out.str(), "kolvane-gen 3.1 Beta 2\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(board.listing("site"), "");
}

// A board that is not set up: the run's own message, then the folder looked in and what
// is missing there; the check says the same.
struct SetupCase {
    const char* name;
    std::optional<std::string> settings;  // pcfg.dat; none: no such file
    std::string appFolder;                // below the board; empty: the board itself
    // The end of the second line on stderr, after the folder and a colon.
    std::string missing;
};

// gtest finds this by the type of its argument and shows a case by its name instead of a dump of
// its members.
void PrintTo(const SetupCase& c, std::ostream* os) {
    *os << c.name;
}

class SetupMissing : public BatchCommandTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(SetupMissing, NamesTheFolderAndWhatIsMissingAndExits2) {
    const SetupCase& c = GetParam();
    // SetUp has already written a usable pcfg.dat, so a case must either overwrite it or take it
    // away.
    if (c.settings) {
        board.write("pcfg.dat", *c.settings);
    } else {
        std::filesystem::remove(board / "pcfg.dat");
    }
    // An appFolder of "pcfg.dat" gives the path of the settings file itself, for the case in which
    // the app folder is a file.
    const std::filesystem::path appFolder =
        c.appFolder.empty() ? board.path() : board / c.appFolder;
    // The empty string stands for a plain run and adds no argument. Both ways must give the same
    // two lines and the same status.
    for (const char* check : {"", "--check"}) {
        SCOPED_TRACE(check);
        std::vector<std::string> args{"--app-folder", appFolder.string()};
        if (*check != '\0') {
            args.emplace_back(check);
        }
        EXPECT_EQ(run(args), BatchUsageError);
        EXPECT_EQ(err.str(),
                  "kolvane-gen: You must Setup the Program first!\n"
                  "kolvane-gen: app folder " +
                      appFolder.string() + ": " + c.missing + "\n");
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(board.listing("site"), "");
    }
}

// The web root is the fourth line of pcfg.dat. Three lines end before it, while in NoWebRoot the
// line is there but empty, which has a message of its own. The last two cases have usable
// settings, so the folder alone is what the message is about.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupMissing,
    testing::Values(SetupCase{"NoSettings", std::nullopt, "", "pcfg.dat is missing"},
                    SetupCase{"ThreeLines", crlfLines({"a", "b", "c"}), "",
                              "pcfg.dat has 3 lines, too few: the web root is the fourth"},
                    SetupCase{"NoWebRoot", crlfLines({"a", "b", "c", "", "browser"}), "",
                              "pcfg.dat names no web root"},
                    SetupCase{"MistypedAppFolder", crlfLines({"a", "b", "c", "site\\", ""}), "bord",
                              "the folder does not exist"},
                    SetupCase{"AppFolderIsAFile", crlfLines({"a", "b", "c", "site\\", ""}),
                              "pcfg.dat", "it is no folder"}),
    test::CaseName());

// Made where the folder it lies in is, and said so; where that is missing too, the
// run ends before it writes anything.
TEST_F(BatchCommandTest, MissingWebRootIsCreatedWhereItsFolderIs) {
    // The board folder around site/ is still there, so the run can make site/ again.
    std::filesystem::remove_all(board / "site");
    EXPECT_EQ(run({}), BatchSuccess);
    EXPECT_EQ(board.listing("site"), "001.html 002.html idxfilebase.html");
    EXPECT_NE(err.str().find("kolvane-gen: " + std::string(WebRootCreatedText) +
                             "\nkolvane-gen: " + (board / "site").string() + "\n"),
              std::string::npos)
        << err.str();

    // Now the parent www is missing as well. A run creates the last folder of the path and not the
    // ones above it, so www must not appear either.
    board.write("pcfg.dat", crlfLines({"Test Board", "", "", "www\\site\\", ""}));
    EXPECT_EQ(run({}), BatchUsageError);
    EXPECT_EQ(err.str(), "kolvane-gen: " + std::string(WebRootParentMissingText) +
                             "\nkolvane-gen: " + (board / "www" / "site").string() + "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(board.exists("www"));
}

TEST_F(BatchCommandTest, AReadingFileWithAnErrorExits2AndWritesNothing) {
    // An older page shows that a refused run neither rewrites nor removes what is there.
    board.write("site/001.html", "yesterday's page");
    board.write("lists.ini", crlfLines({"[*]", "read = lenient", "", "[lists\\games.bbs]",
                                        "encoding = ebcdic"}));
    EXPECT_EQ(run({}), BatchUsageError);
    EXPECT_EQ(err.str(), std::string("kolvane-gen: ") + ListReadingsInvalidText +
                             "\nkolvane-gen: " + (board / "lists.ini").string() +
                             ":5: \"ebcdic\" is no value of encoding (auto, cp437, cp850, cp866, "
                             "cp1251, koi8-r, latin1, utf-8, guess)\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(board.listing("site"), "001.html");
    EXPECT_EQ(board.read("site/001.html"), "yesterday's page");
}

// The library would read the line up to the NUL alone and the run would go on.
TEST_F(BatchCommandTest, AReadingFileWithANulExits2AndWritesNothing) {
    board.write("lists.ini", std::string("[*]\r\nread = lenient\0exact\r\n", 27));
    EXPECT_EQ(run({}), BatchUsageError);
    EXPECT_EQ(err.str(), std::string("kolvane-gen: ") + ListReadingsInvalidText +
                             "\nkolvane-gen: " + (board / "lists.ini").string() +
                             ":2: a NUL byte in column 15\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(board.listing("site"), "");
}

TEST_F(BatchCommandTest, PageThatCannotBeWrittenIsNamedAndTheRunGoesOn) {
    // A folder under a regular file stops root too.
    board.write("site/blocker", "");
    // What matters here is the page of Games, whose path now leads through blocker. The lists are
    // still those SetUp wrote.
    test::writeAreas(board.path(), {{.name = "Games",
                                     .listPath = "lists\\games.bbs",
                                     .layout = "E",
                                     .virtualPath = "/files/games/",
                                     .page = "blocker\\001.html"},
                                    {.name = "Tools",
                                     .listPath = "lists\\tools.bbs",
                                     .virtualPath = "/files/tools/",
                                     .page = "002.html"}});
    EXPECT_EQ(run({}), BatchPagesFailed);
    EXPECT_EQ(board.listing("site"), "002.html blocker idxfilebase.html");
    // A failed area gets no line of its own on stdout. It shows in the closing count and is named
    // on stderr.
    EXPECT_EQ(out.str(), "002 Tools: 1 entry, " + sitePath("002.html") +
                             "\n"
                             "1 area page written, index page " +
                             sitePath("idxfilebase.html") + ", 1 page could not be written\n");
    // The error is ENOTDIR because a regular file stands where the path needs a folder. The
    // preview question still comes, as the index page was written.
    EXPECT_EQ(err.str(),
              "kolvane-gen: Creating HTML Pages can Take some time! hit <OK> to Continue!\n"
              "kolvane-gen: Some pages could not be written:\n"
              "kolvane-gen: " +
                  sitePath("blocker/001.html") + ": " + reason(ENOTDIR) +
                  "\n"
                  "kolvane-gen: Do You Want To Preview The Created Pages ? No\n");
}

TEST_F(BatchCommandTest, IndexPageThatCannotBeWrittenFailsTheRun) {
    // The folder takes the name of the index page, so the page cannot be put there. The listing
    // below still shows the name, which is then the folder's.
    std::filesystem::create_directory(board / "site" / "idxfilebase.html");
    EXPECT_EQ(run({}), BatchPagesFailed);
    EXPECT_EQ(board.listing("site"), "001.html 002.html idxfilebase.html");
    EXPECT_NE(err.str().find("kolvane-gen: Some pages could not be written:\nkolvane-gen: " +
                             sitePath("idxfilebase.html") + ": "),
              std::string::npos)
        << err.str();
    // Nothing to preview.
    EXPECT_EQ(err.str().find(PreviewQuestionText), std::string::npos);
    EXPECT_TRUE(out.str().ends_with("2 area pages written, 1 page could not be written\n"))
        << out.str();
}

TEST_F(BatchCommandTest, EveryFailedPageIsNamedEvenPastTheMessageBoxLimit) {
    board.write("site/blocker", "");
    std::vector<test::TestArea> areas;
    // Five more than the message of the run has room for. The "25 pages" at the end therefore also
    // pins PagesFailedListLimit at 20.
    const int count = PagesFailedListLimit + 5;
    for (int i = 1; i <= count; ++i) {
        areas.push_back({.name = "Area",
                         .listPath = "lists\\tools.bbs",
                         .virtualPath = "/f/",
                         .page = "blocker\\page" + std::to_string(i) + ".html"});
    }
    test::writeAreas(board.path(), areas);
    EXPECT_EQ(run({"--no-index"}), BatchPagesFailed);
    // The ".html" after the number keeps page1 from being found in the line of page10.
    for (int i = 1; i <= count; ++i) {
        const std::string line =
            "kolvane-gen: " + sitePath("blocker/page" + std::to_string(i) + ".html") + ": " +
            reason(ENOTDIR) + "\n";
        EXPECT_NE(err.str().find(line), std::string::npos) << line;
    }
    // The message of the run, then the failures it had no room for.
    EXPECT_NE(err.str().find("kolvane-gen: and 5 more\n"), std::string::npos) << err.str();
    // The failures beyond the limit follow the message in order, so the page of the last area
    // closes the log.
    EXPECT_TRUE(err.str().ends_with("blocker/page" + std::to_string(count) +
                                    ".html: " + reason(ENOTDIR) + "\n"))
        << err.str();
    EXPECT_EQ(err.str().find(FilesReadyText), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "0 area pages written, 25 pages could not be written\n");
}

TEST_F(BatchCommandTest, PreviewWithoutABrowserSaysSoAndStillSucceeds) {
    // A browser that does not start is reported with its path and a reason, but the status speaks
    // for the pages, which were written.
    EXPECT_EQ(run({"--preview"}), BatchSuccess);
    EXPECT_NE(err.str().find("kolvane-gen: Do You Want To Preview The Created Pages ? Yes\n"
                             "kolvane-gen: /nonexistent/browser: "),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(err.str().ends_with("kolvane-gen: " + std::string(BrowserMissingText) + "\n"))
        << err.str();
}

TEST_F(BatchCommandTest, PreviewStartsTheBrowserOnTheIndexPage) {
    const std::filesystem::path seen = board / "seen.txt";
    // The script writes its first argument to seen.txt.part and then renames that file. seen.txt
    // thus appears with its full content, and the wait below cannot catch it half written.
    board.write("browser.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + seen.string() +
                                  ".part\" && mv \"" + seen.string() + ".part\" \"" +
                                  seen.string() + "\"\n");
    // The script is started as a program, which needs the execute bit.
    std::filesystem::permissions(board / "browser.sh", std::filesystem::perms::owner_all);
    writeSettings((board / "browser.sh").string());

    EXPECT_EQ(run({"--preview"}), BatchSuccess);
    EXPECT_EQ(err.str().find(BrowserMissingText), std::string::npos) << err.str();
    // The browser runs on its own; give it a generous while to leave its mark.
    for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i) {
        // 200 rounds of 50 ms allow about 10 seconds. If the file does not come by then, the check
        // below fails.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // printf adds no line end, so the text has to equal the path exactly.
    EXPECT_EQ(board.read("seen.txt"), sitePath("idxfilebase.html"));
}

}  // namespace
}  // namespace kolvane
