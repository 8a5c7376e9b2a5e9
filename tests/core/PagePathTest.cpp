/*
 * Checks how a stored web root becomes a folder and how a stored page name becomes a file inside
 * it. Both accept backslashes as well as slashes, so the tables mix the two and compare with a
 * path in slash form. The page cases also compare the status, whose texts give the refused path
 * and the reason. Only the case of a link to the root touches the disk, in a temporary folder.
 */
#include "core/settings/PagePath.h"

#include <gtest/gtest.h>

#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using namespace std::string_literals;
using test::PrintTo;

struct WebRootCase {
    const char* name;
    std::string stored;
    std::string folder;
    bool fileSystemRoot;
};

class WebRootFolders : public testing::TestWithParam<WebRootCase> {};

TEST_P(WebRootFolders, AreInTheSystemsFormAndTheRootIsKnown) {
    const std::filesystem::path folder = webRootFolder(GetParam().stored, "/opt/kolvane");
    EXPECT_EQ(folder.string(), GetParam().folder);
    EXPECT_EQ(isFileSystemRoot(folder), GetParam().fileSystemRoot);
}

// Relative values are joined to /opt/kolvane and then simplified: ./site/./pages/.. ends at
// /opt/kolvane/site. An empty value stays empty and does not become that folder. In ../../.. the
// first two steps already reach /, and the third stays there.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebRootFolders,
    testing::Values(WebRootCase{"Empty", "", "", false},
                    WebRootCase{"Relative", "site\\", "/opt/kolvane/site", false},
                    WebRootCase{"TypedWithATrailingBackslash", "/srv/www/\\", "/srv/www", false},
                    WebRootCase{"DoubledSeparators", "\\srv\\\\www\\\\", "/srv/www", false},
                    WebRootCase{"DotSteps", "./site/./pages/..", "/opt/kolvane/site", false},
                    WebRootCase{"Slash", "/", "/", true}, WebRootCase{"Backslash", "\\", "/", true},
                    WebRootCase{"TwoBackslashes", "\\\\", "/", true},
                    WebRootCase{"UpToTheRoot", "../../..", "/", true},
                    WebRootCase{"UpAndDownAgain", "/srv/../srv/www", "/srv/www", false}),
    test::CaseName());

TEST(WebRootFolders, ALinkToTheRootIsTheRoot) {
    test::TempFolder folder;
    // The link's own path is not /, so the answer has to come from where it leads, not from its
    // text.
    std::filesystem::create_directory_symlink("/", folder / "root");
    EXPECT_TRUE(isFileSystemRoot(folder / "root"));
    EXPECT_FALSE(isFileSystemRoot(folder.path()));
}

struct PageCase {
    const char* name;
    std::string pageFile;
    std::string page;    // empty: refused
    std::string what;    // of the refusal
    std::string reason;  // of the refusal
};

class PagesInTheWebRoot : public testing::TestWithParam<PageCase> {};

TEST_P(PagesInTheWebRoot, StayInsideIt) {
    std::filesystem::path page;
    const Status status = pageInWebRoot("/srv/www", GetParam().pageFile, page);
    EXPECT_EQ(page.string(), GetParam().page);
    // The expected path doubles as the verdict: a refusal must leave page empty and the status
    // failed.
    EXPECT_EQ(status.isOk(), !GetParam().page.empty());
    EXPECT_EQ(status.what(), GetParam().what);
    EXPECT_EQ(status.reason(), GetParam().reason);
}

// The steps are worked out before the check: a\..\..\x.html leaves /srv/www at the second .. and
// is refused as /srv/x.html. Control characters are refused even inside the folder, and the
// refusal spells them in hex, a line feed as \x0A.
INSTANTIATE_TEST_SUITE_P(
    Cases, PagesInTheWebRoot,
    testing::Values(
        PageCase{"Plain", "001.html", "/srv/www/001.html", "", ""},
        PageCase{"SubFolder", "pages\\001.html", "/srv/www/pages/001.html", "", ""},
        PageCase{"DownAndUpInside", "pages\\..\\001.html", "/srv/www/001.html", "", ""},
        PageCase{"DoubledSeparator", "pages\\\\001.html", "/srv/www/pages/001.html", "", ""},
        // A folder, not a page: the file system says why it cannot be written.
        PageCase{"Empty", "", "/srv/www/", "", ""},
        PageCase{"ParentFolder", "..\\pcfg.dat", "", "/srv/pcfg.dat", OutsideWebRootReason},
        PageCase{"TwoUp", "../../x.html", "", "/x.html", OutsideWebRootReason},
        PageCase{"UpAfterDown", "a\\..\\..\\x.html", "", "/srv/x.html", OutsideWebRootReason},
        PageCase{"Absolute", "/etc/x.html", "", "/etc/x.html", OutsideWebRootReason},
        PageCase{"AbsoluteWithBackslash", "\\x.html", "", "/x.html", OutsideWebRootReason},
        PageCase{"OtherHost", "\\\\server\\x.html", "", "/server/x.html", OutsideWebRootReason},
        PageCase{"Nul", "003.html\0.bak"s, "", "/srv/www/003.html\\x00.bak", PageFileControlReason},
        PageCase{"LineFeed", "00\n1.html", "", "/srv/www/00\\x0A1.html", PageFileControlReason},
        PageCase{"Delete", "\x7f.html", "", "/srv/www/\\x7F.html", PageFileControlReason}),
    test::CaseName());

TEST(StoredPaths, ControlCharacters) {
    EXPECT_FALSE(holdsControlCharacter("lists\\games.bbs \xc3\xa9"));
    // The s suffix keeps the NUL in the string; a plain literal would end before it.
    EXPECT_TRUE(holdsControlCharacter("lists\\games.bbs\0"s));
    EXPECT_TRUE(holdsControlCharacter("\x1b[31m"));
}

}  // namespace
}  // namespace kolvane
