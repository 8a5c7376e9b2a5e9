// Two runs into one web root: while one holds it, kolvane-gen waits and says so, or
// with --no-wait ends at once naming the lock; either way no page of its own lands
// among the other run's.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/base/FolderLock.h"
#include "core/run/Messages.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::PrintTo;

const std::filesystem::path Program = KOLVANE_GEN_PROGRAM;

struct LockCase {
    const char* name;
    std::vector<std::string> flags;
    const char* message;  // what the second run says while the first holds the web root
    int exitCode;
    std::string written;  // the site after the second run
};

class SecondRun : public testing::TestWithParam<LockCase> {};

TEST_P(SecondRun, WaitsSayingSoOrEndsNamingTheLock) {
    const LockCase& c = GetParam();
    test::TempFolder board;
    const test::BoardPaths paths =
        test::TestBoard{
            .areas = {{.name = "Games",
                       .listPath = "games.bbs",
                       .layout = "E",
                       .list = crlfLines({"GAME1.ZIP      123456 01-Sep-97  A nice game"})}}}
            .write(board.path());
    const std::string site = paths.webRoot.string();

    // This process is the first run.
    FolderLock first;
    ASSERT_EQ(first.tryLock(paths.webRoot), FolderLock::Outcome::Held);
    std::vector<std::string> args = {"--app-folder", board.path().string()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    test::TempFolder output;
    test::ChildProcess second(Program, args, output / "run");

    const std::string said = std::string("kolvane-gen: ") + c.message + "\nkolvane-gen: " + site;
    // Bounded, so that a run that neither waits nor says so fails instead of hanging.
    for (int tries = 0; tries < 3000 && second.err().find(said) == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(second.err().find(said), std::string::npos) << second.err();
    EXPECT_EQ(board.listing("site"), "") << "written while the first run holds the web root";

    first.release();
    EXPECT_EQ(second.wait(), c.exitCode) << second.err();
    EXPECT_EQ(board.listing("site"), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondRun,
    testing::Values(LockCase{"Waits", {}, WebRootLockedWaitingText, 0, "001.html idxfilebase.html"},
                    LockCase{"NoWait", {"--no-wait"}, WebRootLockedText, 1, ""}),
    test::CaseName());

TEST(FolderLock, OneHolderAtATime) {
    test::TempFolder folder;
    FolderLock first;
    FolderLock second;
    EXPECT_EQ(first.tryLock(folder.path()), FolderLock::Outcome::Held);
    EXPECT_EQ(second.tryLock(folder.path()), FolderLock::Outcome::Busy);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_TRUE(second.wait());
    EXPECT_EQ(first.tryLock(folder.path()), FolderLock::Outcome::Busy);
    // Nothing to lock: the run goes on and its pages fail on their own.
    FolderLock missing;
    EXPECT_EQ(missing.tryLock(folder / "missing"), FolderLock::Outcome::Unavailable);
    EXPECT_EQ(folder.listing(), "");
}

}  // namespace
}  // namespace kolvane
