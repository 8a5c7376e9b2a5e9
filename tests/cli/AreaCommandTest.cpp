// kolvane-gen --add-area, --remove-area and --list-areas in-process: the layout guess,
// what they refuse, and the hold on the app folder that keeps them from a board in use.
// (tests/ui/AreaCommandsTest compares them with the Area Configuration window.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "cli/AreaCommands.h"
#include "cli/BatchArguments.h"
#include "cli/BatchCommand.h"
#include "core/base/FolderHold.h"
#include "core/run/GenerationRun.h"
#include "core/settings/AreaBase.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::crlfLines;

// Each test works on its own copy of the example board, so a command may rewrite the area base
// without harm to the original. run() leaves a command's texts in out and err for the test to
// compare.
class AreaCommandTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(KOLVANE_EXAMPLE_BOARD, board.path(),
                              std::filesystem::copy_options::recursive);
        // The copied area base goes, so that the tests count areas from nothing: the third one
        // added is 003 only because none was there before.
        std::filesystem::remove(board / AreaBaseFileName);
    }

    // In the board unless the words name another app folder.
    int run(std::vector<std::string> words) {
        if (std::find(words.begin(), words.end(), "--app-folder") == words.end()) {
            // In front rather than at the end, so that a case that stops short still does: behind
            // the three values of ThreeWords, --app-folder could pass for the missing fourth.
            words.insert(words.begin(), {"--app-folder", board.path().string()});
        }
        // Emptied before each call, so the streams hold the last command's output alone; after
        // three additions only the line of area 003 is left.
        out.str("");
        err.str("");
        return runBatchCommand(words, "/nowhere", out, err);
    }

    test::TempFolder board;
    std::ostringstream out;
    std::ostringstream err;
};

// The letters the example board's own gacfg.dat gives its three lists.
TEST_F(AreaCommandTest, GuessTakesTheLayoutTheListKeepsTo) {
    EXPECT_EQ(run({"--add-area", "Games", "lists\\games.bbs", "guess", "/files/games/"}), 0);
    EXPECT_EQ(run({"--add-area", "Utilities", "lists\\utils.bbs", "guess", "/files/utils/"}), 0);
    EXPECT_EQ(run({"--add-area", "Demos", "lists\\demos.lst", "guess", "/files/demos/"}), 0);
    EXPECT_EQ(out.str(), "added area 003 Demos, L, 003.html\n");
    // Five lines an area, in the order of the additions. The word guess does not reach the base,
    // only the letter found, and the page is named by the area's place, 003.html for the third.
    EXPECT_EQ(board.read(AreaBaseFileName),
              crlfLines({"Games", "lists\\games.bbs", "N", "/files/games/", "001.html",      //
                         "Utilities", "lists\\utils.bbs", "E", "/files/utils/", "002.html",  //
                         "Demos", "lists\\demos.lst", "L", "/files/demos/", "003.html"}));
}

// BOARD in a message stands for the board's folder, a temporary one whose path is known only when
// the test runs.
struct RefusedCase {
    const char* name;
    std::vector<std::string> words;
    std::string message;  // the line on stderr after the prefix
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase; without it a failed case could be shown as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface instead of TestWithParam, which would bring in testing::Test a second time
// beside the one of AreaCommandTest.
class RefusedAreaCommand : public AreaCommandTest,
                           public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAreaCommand, ChangesNothingAndExits2) {
    // One area is there beforehand, so a command that went through after all would show in the
    // base. NoSuchArea relies on the count too: it asks for area 2 where the base holds 1.
    board.write(AreaBaseFileName, crlfLines({"Games", "lists\\games.bbs", "N", "/g/", "001.html"}));
    const std::string before = board.read(AreaBaseFileName);
    std::string message = GetParam().message;
    if (const size_t at = message.find("BOARD"); at != std::string::npos) {
        message.replace(at, 5, board.path().string());
    }
    EXPECT_EQ(run(GetParam().words), BatchUsageError);
    EXPECT_TRUE(err.str().starts_with("kolvane-gen: " + message + "\n")) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(board.read(AreaBaseFileName), before);
}

// GuessWithoutList gives its list with a backslash and has it reported with slashes, as a path
// below the board. MistypedAppFolder brings its own --app-folder, so run() adds none.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAreaCommand,
    testing::Values(
        RefusedCase{"NoLayoutFits",
                    {"--add-area", "Read me", "README.md", "guess", "/x/"},
                    "no layout fits the lines of README.md; give N, E or L"},
        RefusedCase{"GuessWithoutList",
                    {"--add-area", "Gone", "lists\\gone.bbs", "guess", "/x/"},
                    "cannot guess the layout: BOARD/lists/gone.bbs: No such file or directory"},
        RefusedCase{"UnknownLayout",
                    {"--add-area", "X", "lists\\games.bbs", "Q", "/x/"},
                    "LAYOUT is N, E, L or guess, not \"Q\""},
        RefusedCase{
            "NoName", {"--add-area", "", "lists\\games.bbs", "N", "/x/"}, "the area needs a name"},
        RefusedCase{"LineBreak",
                    {"--add-area", "Two\nlines", "lists\\games.bbs", "N", "/x/"},
                    "NAME, LIST, LAYOUT and VPATH are one line each"},
        RefusedCase{"ThreeWords",
                    {"--add-area", "X", "lists\\games.bbs", "N"},
                    "option --add-area takes four words: NAME LIST LAYOUT VPATH"},
        RefusedCase{
            "NoSuchArea", {"--remove-area", "2"}, "no area \"2\": BOARD/gacfg.dat holds 1 area"},
        RefusedCase{"WithAPageOption",
                    {"--remove-area", "1", "--no-index"},
                    "option --remove-area writes no page, so --no-index has no meaning with it"},
        RefusedCase{"WithTheCheck",
                    {"--check", "--list-areas"},
                    "option --list-areas writes no page, so --check has no meaning with it"},
        RefusedCase{"TwoAtOnce",
                    {"--list-areas", "--remove-area", "1"},
                    "options --list-areas and --remove-area exclude each other"},
        RefusedCase{"MistypedAppFolder",
                    {"--list-areas", "--app-folder", "/nonexistent/bord"},
                    "app folder /nonexistent/bord: the folder does not exist"}),
    test::CaseName());

// Any holder but the command itself: the desktop program, a run, or another command.
TEST_F(AreaCommandTest, RefusedWhileAnotherHoldsTheAppFolder) {
    board.write(AreaBaseFileName, crlfLines({"Games", "lists\\games.bbs", "N", "/g/", "001.html"}));
    const std::string before = board.read(AreaBaseFileName);
    {
        // The hold must end with this block: the removal after it succeeds only when nobody else
        // holds the folder.
        FolderHold other;
        ASSERT_TRUE(other.hold(board.path()));
        for (std::vector<std::string> words :
             {std::vector<std::string>{"--remove-area", "1"},
              std::vector<std::string>{"--add-area", "X", "x.bbs", "N", "/x/"}}) {
            EXPECT_EQ(run(words), BatchPagesFailed);
            EXPECT_EQ(err.str(), "kolvane-gen: " + std::string(AppFolderInUseText) +
                                     "\nkolvane-gen: " + board.path().string() + "\n");
            EXPECT_EQ(board.read(AreaBaseFileName), before);
        }
        // Reading is no change.
        EXPECT_EQ(run({"--list-areas"}), BatchSuccess);
        EXPECT_EQ(out.str(), "001\tGames\tlists\\games.bbs\tN\t/g/\t001.html\n");
    }
    EXPECT_EQ(run({"--remove-area", "1"}), BatchSuccess);
    EXPECT_EQ(board.read(AreaBaseFileName), "");
}

TEST_F(AreaCommandTest, ARunHoldsTheAppFolderWhileItWrites) {
    board.write(AreaBaseFileName, crlfLines({"Games", "lists\\games.bbs", "N", "/g/", "001.html"}));
    // Tries an area command at the first box of the run, while the run is under way.
    std::optional<int> status;
    test::ScriptedOperator during;
    during.script.browserResult = Status::ok();
    // Called while the run below is still going, so the hold has to be noticed between two holders
    // in one process. Only the first box tries the command; a later one finds status set.
    during.script.whileShown = [&](const MessageBox&) {
        if (!status) {
            status = run({"--remove-area", "1"});
        }
    };
    RunSetup setup;
    setup.appFolder = board.path();
    const RunOutcome outcome =
        GenerationRun(during, setup).run(PageOptions(), readProgramSettings(board / "pcfg.dat"));
    EXPECT_TRUE(outcome.allWritten());
    // An empty optional equals no value, so this also fails if the run showed no box and the
    // command was never tried.
    EXPECT_EQ(status, BatchPagesFailed);
    EXPECT_EQ(outcome.pagesWritten, 1);
    EXPECT_EQ(run({"--remove-area", "1"}), BatchSuccess);
}

// Holding is shared: the second hold succeeds beside the first, and a holder that wants the folder
// to itself has to ask othersHold() as well.
TEST(FolderHold, EachHolderSeesTheOthersButNotItself) {
    test::TempFolder folder;
    FolderHold first;
    FolderHold second;
    ASSERT_TRUE(first.hold(folder.path()));
    EXPECT_FALSE(first.othersHold());
    ASSERT_TRUE(second.hold(folder.path()));
    EXPECT_TRUE(first.othersHold());
    EXPECT_TRUE(second.othersHold());
    second.release();
    EXPECT_FALSE(first.othersHold());
    // first still holds the folder here, yet second, which has let go, is told that no other does:
    // a false from othersHold() tells something only while the asker holds the folder itself.
    EXPECT_FALSE(second.othersHold());
    EXPECT_FALSE(second.hold(folder / "missing"));
}

}  // namespace
}  // namespace kolvane
