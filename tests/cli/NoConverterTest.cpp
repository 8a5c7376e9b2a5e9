// A code page the C library has no converter for: the run and the check say so for the
// list that needs it, with their usual exit status, and go on with the other lists.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "cli/BatchCommand.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

using test::crlfLines;

// The tests call runBatchCommand inside this process instead of starting kolvane-gen, because the
// iconv_open that refuses CP866 is defined in this test program and a separate program would not
// reach it.
class NoConverterTest : public testing::Test {
protected:
    void SetUp() override {
        // The section in listsIni repeats the first area's list path, so only that list asks for
        // cp866. The Games list stays readable and shows whether the run goes on after the
        // refusal.
        paths =
            test::TestBoard{
                .areas = {{.name = "Russian",
                           .listPath = "lists\\ru.bbs",
                           .virtualPath = "/files/ru/",
                           .page = "001.html",
                           .list = crlfLines({"README.TXT   \x8f\xe0\xa8\xa2\xa5\xe2"})},
                          {.name = "Games",
                           .listPath = "lists\\games.bbs",
                           .virtualPath = "/files/games/",
                           .page = "002.html",
                           .list = crlfLines({"DOOM.ZIP     A game"})}},
                .listsIni = crlfLines({"[lists\\ru.bbs]", "encoding = cp866"})}
                .write(board.path());
    }

    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        std::vector<std::string> all{"--app-folder", board.path().string()};
        all.insert(all.end(), args.begin(), args.end());
        // The folder /nowhere stands in as the default app folder, so a run that ignored
        // --app-folder would not find the board.
        return runBatchCommand(all, "/nowhere", out, err);
    }

    test::TempFolder board;
    test::BoardPaths paths;
    std::ostringstream out;
    std::ostringstream err;
};

// The list path is expected with a forward slash although the settings spell it with a backslash.
// The last part is the system's text for the errno that the replaced iconv_open sets.
const std::string Reason =
    "the list " + std::string("lists/ru.bbs") +
    " cannot be decoded: the C library has no converter from CP866: " + std::strerror(EINVAL);

TEST_F(NoConverterTest, RunFailsThatPageAndWritesTheOthers) {
    EXPECT_EQ(run({"--no-wait"}), BatchPagesFailed) << err.str();
    EXPECT_NE(err.str().find("001.html"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("cannot be decoded: the C library has no converter from CP866: " +
                             std::string(std::strerror(EINVAL))),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("ru.bbs"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(paths.pages[0]));
    EXPECT_TRUE(std::filesystem::exists(paths.pages[1]));
}

TEST_F(NoConverterTest, CheckNamesTheListAsUnreadable) {
    EXPECT_EQ(run({"--check"}), BatchFindings) << err.str();
    EXPECT_NE(out.str().find("lists/ru.bbs:0: unreadable: " + Reason), std::string::npos)
        << out.str();
    // The area after the unreadable list still appears in the report, so the check did not stop
    // there.
    EXPECT_NE(out.str().find("area 002 Games"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace kolvane
