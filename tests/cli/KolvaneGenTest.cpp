// Runs of the built kolvane-gen: what only the real executable shows (its own folder
// as the default app folder, the environment, exit codes) and the example board.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestBoard.h"
#include "tests/support/TestLocales.h"

namespace kolvane {
namespace {

using test::ChildResult;
using test::crlfLines;
using test::runChild;

const std::filesystem::path Program = KOLVANE_GEN_PROGRAM;
const std::filesystem::path ExampleBoard = KOLVANE_EXAMPLE_BOARD;

size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class KolvaneGen : public testing::Test {
protected:
    void SetUp() override {
        test::TestBoard{
            .areas = {{.name = "Games",
                       .listPath = "games.bbs",
                       .layout = "E",
                       .list = crlfLines({"GAME1.ZIP      123456 01-Sep-97  A nice game"})}}}
            .write(board.path());
    }

    // An area whose one entry takes its description from its ZIP's FILE_ID.DIZ.
    void writeBoardOfOneDescribedZip() {
        test::TestBoard{
            .areas = {{.name = "Games", .listPath = "games.bbs", .list = crlfLines({"GAME.ZIP"})}},
            .listsIni = crlfLines({"[*]", "descriptions = archive"})}
            .write(board.path());
        test::TestArchive archive(board / "GAME.ZIP", test::ArchiveKind::Zip);
        archive.add("FILE_ID.DIZ", "space game v1.0\r\n");
    }

    test::TempFolder board;
};

TEST_F(KolvaneGen, DefaultAppFolderIsTheProgramsOwn) {
    std::filesystem::copy_file(Program, board / "kolvane-gen");
    test::TempFolder elsewhere;
    ChildResult result = runChild(board / "kolvane-gen", {}, {}, elsewhere.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(board.listing("site"), "001.html idxfilebase.html");
    EXPECT_EQ(elsewhere.listing(), "");
}

TEST_F(KolvaneGen, RelativeAppFolderIsTakenFromTheWorkingFolder) {
    ChildResult result = runChild(Program, {"--app-folder", board.path().filename()}, {},
                                  board.path().parent_path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("001 Games: 1 entry, " +
                                       (board / "site" / "001.html").string() + "\n"))
        << result.out;
}

TEST_F(KolvaneGen, ExitCodes) {
    EXPECT_EQ(runChild(Program, {"--app-folder", board.path(), "--colour=red"}).exitCode, 2);
    EXPECT_EQ(board.listing("site"), "");

    test::TempFolder empty;
    ChildResult notSetUp = runChild(Program, {"--app-folder", empty.path()});
    EXPECT_EQ(notSetUp.exitCode, 2);
    EXPECT_EQ(notSetUp.err,
              "kolvane-gen: You must Setup the Program first!\n"
              "kolvane-gen: app folder " +
                  empty.path().string() + ": pcfg.dat is missing\n");

    board.write("site/001.html/blocked", "");
    ChildResult failed = runChild(Program, {"--app-folder", board.path()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find((board / "site" / "001.html").string()), std::string::npos)
        << failed.err;

    std::filesystem::remove_all(board / "site" / "001.html");
    EXPECT_EQ(runChild(Program, {"--app-folder", board.path()}).exitCode, 0);
}

TEST_F(KolvaneGen, TheRunsDateFromTheTestClock) {
    const std::vector<std::string> args = {"--app-folder", board.path(), "--new-files", "10"};
    for (const char* value : {"2026-13-01", "1997-09-11x", "11-09-97"}) {
        ChildResult refused = runChild(Program, args, {std::string("KOLVANE_TODAY=") + value});
        EXPECT_EQ(refused.exitCode, 2) << value;
        EXPECT_EQ(refused.err, std::string("kolvane-gen: KOLVANE_TODAY: \"") + value +
                                   "\" is not a date YYYY-MM-DD\n");
        EXPECT_EQ(board.listing("site"), "");
    }
    // The entry of 01-Sep-97 is new ten days later, and not eleven.
    ASSERT_EQ(runChild(Program, args, {"KOLVANE_TODAY=1997-09-11"}).exitCode, 0);
    EXPECT_NE(board.read("site/newfiles.html").find("game1.zip"), std::string::npos);
    ASSERT_EQ(runChild(Program, args, {"KOLVANE_TODAY=1997-09-12"}).exitCode, 0);
    EXPECT_EQ(board.read("site/newfiles.html").find("game1.zip"), std::string::npos);
}

TEST_F(KolvaneGen, DecimalMarkFromTheNumberSettings) {
    if (!test::haveUtf8TestLocale("de_DE")) {
        GTEST_SKIP() << "cannot compile the test locale (localedef and locale sources)";
    }
    const std::vector<std::string> german = {"LOCPATH=" + test::testLocaleFolder().string(),
                                             "LC_ALL", "LANG=C", "LC_NUMERIC=de_DE.UTF-8"};
    const std::string page = (board / "site" / "001.html").string();

    ASSERT_EQ(runChild(Program, {"--app-folder", board.path()}, german).exitCode, 0);
    EXPECT_NE(board.read("site/001.html").find("<B>1,7</B> Min. At 14k4"), std::string::npos);

    ASSERT_EQ(
        runChild(Program, {"--app-folder", board.path(), "--decimal-mark", "."}, german).exitCode,
        0);
    EXPECT_NE(board.read("site/001.html").find("<B>1.7</B> Min. At 14k4"), std::string::npos);
}

// stdout or stderr read by nobody, as after "| head -1" or a mail pipe that died: the
// run writes the whole site and leaves no temporary file, and its exit status says
// that its messages were lost.
TEST_F(KolvaneGen, WritesEveryPageWhenNobodyReadsItsOutput) {
    const int areaCount = 300;  // far more lines than stdout keeps before it writes
    std::vector<test::TestArea> areas;
    std::vector<std::string> pages{"idxfilebase.html"};
    for (int a = 1; a <= areaCount; ++a) {
        const std::string n = std::to_string(a);
        areas.push_back(
            {.name = "Area " + n, .listPath = "games.bbs", .layout = "E", .page = n + ".html"});
        pages.push_back(n + ".html");
    }
    test::writeAreas(board.path(), areas);
    std::sort(pages.begin(), pages.end());
    for (const std::vector<int>& closed : {std::vector<int>{1}, {2}, {1, 2}}) {
        SCOPED_TRACE(testing::PrintToString(closed));
        std::filesystem::remove_all(board / "site");
        std::filesystem::create_directory(board / "site");
        test::ChildProcess child(Program, {"--app-folder", board.path()}, board / "child",
                                 {{}, {}, {}, closed});
        EXPECT_EQ(child.wait(), 3);
        EXPECT_FALSE(child.killedBySignal());
        // Every page and nothing else: no temporary file is left.
        EXPECT_EQ(test::folderNames(board / "site"), pages);
        std::vector<std::string> unfinished;
        for (const std::string& page : pages) {
            if (!board.exists("site/" + page) ||
                board.read("site/" + page).find("</HTML>") == std::string::npos) {
                unfinished.push_back(page);
            }
        }
        EXPECT_EQ(unfinished, std::vector<std::string>{});
    }
}

// The program is not linked with the archive library: it loads it for a list that takes
// its descriptions from the archives.
TEST_F(KolvaneGen, ReadsDescriptionsFromArchivesThroughTheLibraryItLoads) {
    writeBoardOfOneDescribedZip();
    ChildResult result = runChild(Program, {"--app-folder", board.path()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(board.read("site/001.html").find("space game v1.0"), std::string::npos);
}

// The library is loaded to read an archive, and not by a run that takes each
// description as the run before kept it (the loader tells what it loads).
TEST_F(KolvaneGen, LoadsTheArchiveLibraryOnlyForAnArchiveItReads) {
    writeBoardOfOneDescribedZip();
    // A description is kept of a file settled before it was read.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const std::vector<std::string> args = {"--app-folder", board.path()};
    const std::vector<std::string> loader = {"LD_DEBUG=libs"};
    ChildResult reading = runChild(Program, args, loader);
    ASSERT_EQ(reading.exitCode, 0) << reading.err;
    EXPECT_NE(reading.err.find("libarchive"), std::string::npos) << reading.err;

    std::filesystem::remove(board / "site/001.html");
    ChildResult kept = runChild(Program, args, loader);
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.err.find("libarchive"), std::string::npos) << kept.err;
    EXPECT_NE(board.read("site/001.html").find("space game v1.0"), std::string::npos);
}

// The board that scripts/example.sh publishes.
TEST(ExampleBoard, IsWrittenWhole) {
    test::TempFolder copy;
    std::filesystem::copy(ExampleBoard, copy.path(), std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(copy / "site");
    ChildResult result = runChild(Program, {"--app-folder", copy.path()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(copy.listing("site"), "001.html 002.html 003.html idxfilebase.html");
    EXPECT_EQ(lineCount(result.out), 4u) << result.out;
    EXPECT_NE(result.out.find("001 Games: 7 entries"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("002 Utilities: 5 entries"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("003 Demos and Art: 4 entries"), std::string::npos) << result.out;

    const std::string games = copy.read("site/001.html");
    // CP437 box drawing and accents, and markup from a description, reach the page safely.
    EXPECT_NE(games.find(" &#9474; top pick &#9474;\r\n"), std::string::npos);
    EXPECT_NE(games.find("caf&#233; racer &#9472; na&#239;ve but fun\r\n"), std::string::npos);
    EXPECT_NE(games.find("wolfenstein 3-d &lt;shareware&gt; &amp; a free episode\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace kolvane
