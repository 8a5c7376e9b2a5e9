// Where a run writes, from the web root and the page file names of the settings: a
// page that cannot be written, or may not be, is decided before its list is read
// and fails alone; nothing is written outside the web root; paths are shown in the
// system's form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sstream>

#include "cli/BatchArguments.h"
#include "cli/BatchCommand.h"
#include "core/run/Messages.h"
#include "core/settings/PagePath.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using namespace std::string_literals;
using test::crlfLines;
using test::PrintTo;
using test::TempFolder;

// An app folder of its own with three lists and an empty site/, run inside this process. The areas
// are written separately, so one test can build two boards that differ only in area 2.
struct Board {
    explicit Board(const std::string& webRoot) {
        // The web root is the fourth line and goes in exactly as the case spells it, so trailing
        // backslashes and control characters reach the code that reads the settings.
        folder.write("pcfg.dat", crlfLines({"Test Board", "bbs.test", "sysop@test", webRoot,
                                            "/nonexistent/browser"}));
        folder.write("lists/games.bbs", crlfLines({"GAMEA.ZIP    A game"}));
        folder.write("lists/tools.bbs", crlfLines({"TOOLS.ZIP    Some tools"}));
        folder.write("lists/more.bbs", crlfLines({"TOOLS2.ZIP   More tools"}));
        std::filesystem::create_directory(folder / "site");
    }

    // Areas 1 and 3 as given; area 2 between them when `pageFile` is given.
    void writeAreas(std::optional<std::string> pageFile, const std::string& listPath) {
        // Each area takes five lines, the list path second and the page file last. Without area 2,
        // More becomes the second area but keeps the page name 003.html, which lets the two
        // boards' pages be compared.
        std::string areas = crlfLines({"Games", "lists\\games.bbs", "N", "/g/", "001.html"});
        if (pageFile) {
            areas += crlfLines({"Tools", listPath, "N", "/t/", *pageFile});
        }
        areas += crlfLines({"More", "lists\\more.bbs", "N", "/m/", "003.html"});
        folder.write("gacfg.dat", areas);
    }

    int run() {
        out.str("");
        err.str("");
        // With no arguments, the app folder comes from the default passed here, not from
        // --app-folder.
        return runBatchCommand({}, folder.path(), out, err);
    }

    std::string sitePath(const std::string& name) const {
        return (folder / "site" / name).string();
    }

    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

// A case expects one of two outcomes, and the test chooses by `written`: when it is empty the page
// must be refused and `what` and `reason` apply, otherwise they are not looked at.
struct PageFileCase {
    const char* name;
    std::string pageFile;
    std::string listPath = "lists\\tools.bbs";
    // Called after the settings and lists are written and before the run, so it can put a folder
    // in the way or supply a missing one.
    std::function<void(const Board&)> prepare = [](const Board&) {};
    // Written: the page's path under site/. Refused: empty, and what and why.
    std::string written = {};
    // A function and not a string, because the path lies in a temporary folder that does not exist
    // yet when the cases are listed.
    std::function<std::string(const Board&)> what = [](const Board&) { return ""; };
    std::string reason = {};
};

class RunPageFiles : public testing::TestWithParam<PageFileCase> {};

// Runs two boards, one without area 2 and one with the case's area 2. A refused page must leave
// area 3's page the same, byte for byte, as on the board that never had area 2.
TEST_P(RunPageFiles, FailAloneAndNeverOutsideTheWebRoot) {
    const PageFileCase& c = GetParam();
    // What area 3's page holds when area 2 is not there at all.
    Board reference("site\\");
    reference.writeAreas(std::nullopt, "");
    ASSERT_EQ(reference.run(), BatchSuccess) << reference.err.str();
    const std::string areaThree = reference.folder.read("site/003.html");

    Board board("site\\");
    board.writeAreas(c.pageFile, c.listPath);
    c.prepare(board);
    // Both settings files are kept as they are before the run, because a case names pcfg.dat
    // itself as its page and the comparison at the end would show it overwritten.
    const std::string settings = board.folder.read("pcfg.dat");
    const std::string areaBase = board.folder.read("gacfg.dat");

    const int exitCode = board.run();

    if (c.written.empty()) {
        EXPECT_EQ(exitCode, BatchPagesFailed);
        const std::string what = c.what(board);
        // The whole line is matched. For the empty page name it is the path of site/ with its
        // trailing slash, then the system's text for EISDIR, since joining an empty name to a
        // folder adds only the separator.
        const std::string line = "kolvane-gen: " + what + ": " + c.reason + "\n";
        EXPECT_NE(board.err.str().find(line), std::string::npos) << line << board.err.str();
        // Areas 1 and 3 are the two pages, and the index is written even though area 2 failed.
        EXPECT_NE(board.out.str().find("2 area pages written, index page"), std::string::npos)
            << board.out.str();
        // Area 2's list was not read: area 3 follows area 1 and keeps its rule.
        EXPECT_EQ(board.folder.read("site/003.html"), areaThree);
        // pcfg.dat is left out because it exists before the run; its contents are compared below
        // instead. Other targets outside the web root must not exist afterwards, so a file already
        // lying at the absolute path would also fail that case.
        if (c.reason == OutsideWebRootReason && what != (board.folder / "pcfg.dat").string()) {
            EXPECT_FALSE(std::filesystem::exists(what));
        }
    } else {
        EXPECT_EQ(exitCode, BatchSuccess) << board.err.str();
        EXPECT_NE(board.out.str().find("002 Tools: 1 entry, " + board.sitePath(c.written) + "\n"),
                  std::string::npos)
            << board.out.str();
        // The entry TOOLS.ZIP of the list appears on the page in lower case.
        EXPECT_NE(board.folder.read("site/" + c.written).find("tools.zip"), std::string::npos);
    }
    EXPECT_EQ(board.folder.read("pcfg.dat"), settings);
    EXPECT_EQ(board.folder.read("gacfg.dat"), areaBase);
    const std::string index = board.folder.read("site/idxfilebase.html");
    // Control characters from a page name must not reach the index page; of those below 0x20 only
    // line ends are allowed, so a tab would fail too. Without the cast, bytes from 0x80 up would
    // be negative where char is signed and would count as control characters.
    EXPECT_TRUE(std::none_of(index.begin(), index.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x20 && ch != '\r' && ch != '\n';
    })) << index;
}

// The name is captured by value because the returned function is called long after this one has
// returned.
std::function<std::string(const Board&)> inSite(std::string name) {
    return [name](const Board& board) { return board.sitePath(name); };
}

std::function<std::string(const Board&)> inBoard(std::string name) {
    return [name](const Board& board) { return (board.folder / name).string(); };
}

void makeFolder(const Board& board, const std::string& name) {
    std::filesystem::create_directories(board.folder / "site" / name);
}

// Expected paths use forward slashes and show control characters as hexadecimal escapes, so a NUL
// in the name is looked for as the four characters \x00. The names holding a NUL need the s
// suffix, since a string made from a plain literal would end at the NUL and test another name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunPageFiles,
    testing::Values(PageFileCase{.name = "FolderInItsPlace",
                                 .pageFile = "002.html",
                                 .prepare = [](const Board& b) { makeFolder(b, "002.html"); },
                                 .what = inSite("002.html"),
                                 .reason = std::strerror(EISDIR)},
                    PageFileCase{.name = "EmptyName",
                                 .pageFile = "",
                                 .what = inSite(""),
                                 .reason = std::strerror(EISDIR)},
                    PageFileCase{.name = "MissingSubFolder",
                                 .pageFile = "nosub\\002.html",
                                 .what = inSite("nosub/002.html"),
                                 .reason = std::strerror(ENOENT)},
                    // Cut at the NUL, it would overwrite area 3's page.
                    PageFileCase{.name = "NulInThePageFile",
                                 .pageFile = "003.html\0.bak"s,
                                 .what = inSite("003.html\\x00.bak"),
                                 .reason = PageFileControlReason},
                    PageFileCase{.name = "EscapeInThePageFile",
                                 .pageFile = "\x1b[2J.html",
                                 .what = inSite("\\x1B[2J.html"),
                                 .reason = PageFileControlReason},
                    PageFileCase{.name = "NulInTheListPath",
                                 .pageFile = "002.html",
                                 .listPath = "lists\\tools.bbs\0.old"s,
                                 .what = inSite("002.html"),
                                 .reason = ListPathControlReason},
                    PageFileCase{.name = "TheSettingsFile",
                                 .pageFile = "..\\pcfg.dat",
                                 .what = inBoard("pcfg.dat"),
                                 .reason = OutsideWebRootReason},
                    PageFileCase{.name = "TwoFoldersUp",
                                 .pageFile = "../../x.html",
                                 .what =
                                     [](const Board& b) {
                                         // From site/, the first step up reaches the app folder
                                         // and the second its parent, so x.html is expected beside
                                         // the temporary folder.
                                         return (b.folder.path().parent_path() / "x.html").string();
                                     },
                                 .reason = OutsideWebRootReason},
                    PageFileCase{
                        .name = "Absolute",
                        .pageFile = "/tmp/kolvane-absolute-page.html",
                        .what = [](const Board&) { return "/tmp/kolvane-absolute-page.html"s; },
                        .reason = OutsideWebRootReason},
                    PageFileCase{.name = "SubFolder",
                                 .pageFile = "sub\\002.html",
                                 .prepare = [](const Board& b) { makeFolder(b, "sub"); },
                                 .written = "sub/002.html"},
                    PageFileCase{.name = "DownAndUpInside",
                                 .pageFile = "sub\\..\\002.html",
                                 .prepare = [](const Board& b) { makeFolder(b, "sub"); },
                                 .written = "002.html"}),
    test::CaseName());

// A null `message` means the web root is accepted and the full output is compared; otherwise the
// run must end before writing anything.
struct WebRootCase {
    const char* name;
    std::string webRoot;
    int exitCode;
    const char* message;  // on stderr; null: the pages go to site/
};

class RunWebRoots : public testing::TestWithParam<WebRootCase> {};

TEST_P(RunWebRoots, NoneOrTheRootWritesNothingAndTheRestAreShownPlain) {
    const WebRootCase& c = GetParam();
    Board board(c.webRoot);
    board.writeAreas("002.html", "lists\\tools.bbs");
    // The machine's root folder may already hold a file of this name, so the test asks only that
    // its presence does not change.
    const bool rootIndexBefore = std::filesystem::exists("/idxfilebase.html");

    EXPECT_EQ(board.run(), c.exitCode) << board.err.str();

    EXPECT_EQ(std::filesystem::exists("/idxfilebase.html"), rootIndexBefore);
    if (c.message) {
        EXPECT_EQ(board.out.str(), "");
        EXPECT_NE(board.err.str().find(c.message), std::string::npos) << board.err.str();
        EXPECT_EQ(board.folder.listing("site"), "");
        return;
    }
    std::string want;
    for (const char* line : {"001 Games: 1 entry, 001.html", "002 Tools: 1 entry, 002.html",
                             "003 More: 1 entry, 003.html"}) {
        std::string text = line;
        // For "001 Games: 1 entry, 001.html" the last space is at 19, so `name` is 20: the first
        // 20 characters stay and the page name is replaced by its full path under site/.
        const size_t name = text.rfind(' ') + 1;
        want += text.substr(0, name) + board.sitePath(text.substr(name)) + "\n";
    }
    want += "3 area pages written, index page " + board.sitePath("idxfilebase.html") + "\n";
    // Compared whole, so each accepted spelling of the web root must print the same plain paths,
    // in area order, and nothing more.
    EXPECT_EQ(board.out.str(), want);
    EXPECT_EQ(board.folder.listing("site"), "001.html 002.html 003.html idxfilebase.html");
}

// The length 8 keeps the characters after the NUL, which a string built from the literal alone
// would lose. "/tmp/.." does not look like the root but leads to it, and is refused with the same
// message as "/".
INSTANTIATE_TEST_SUITE_P(
    Cases, RunWebRoots,
    testing::Values(
        WebRootCase{"Empty", "", BatchUsageError, SetupFirstText},
        // Cut at the NUL, it would be another folder.
        WebRootCase{"ControlCharacter", std::string("site\0old", 8), BatchUsageError,
                    SetupFirstText},
        WebRootCase{"Slash", "/", BatchUsageError, WebRootIsFileSystemRootText},
        WebRootCase{"Backslash", "\\", BatchUsageError, WebRootIsFileSystemRootText},
        WebRootCase{"TwoBackslashes", "\\\\", BatchUsageError, WebRootIsFileSystemRootText},
        WebRootCase{"UpToTheRoot", "/tmp/..", BatchUsageError, WebRootIsFileSystemRootText},
        WebRootCase{"AsSaved", "site\\", BatchSuccess, nullptr},
        WebRootCase{"TypedWithATrailingBackslash", "site/\\", BatchSuccess, nullptr},
        WebRootCase{"DoubledSeparators", ".\\\\site\\\\", BatchSuccess, nullptr},
        WebRootCase{"WithoutAnEnd", "site", BatchSuccess, nullptr}),
    test::CaseName());

}  // namespace
}  // namespace kolvane
