// Which areas of a board write one page between them, however their records spell it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/run/AreaPages.h"
#include "core/settings/ListsFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

// samePageBefore has one place for each of pages: an index into pages, or nullopt where no earlier
// area writes that page. For 001.html, 002.html, 001.html it is nullopt, nullopt, 0.
struct SamePageCase {
    const char* name;
    std::vector<std::string> pages;  // as gacfg.dat stores them
    // Each area's earlier area that writes the same page.
    std::vector<std::optional<size_t>> samePageBefore;
};

TEST(AreaPlan, AreasThatNameOneFileShareItsPage) {
    const SamePageCase cases[] = {
        {"two pages", {"001.html", "002.html"}, {std::nullopt, std::nullopt}},
        {"one name twice", {"001.html", "002.html", "001.html"}, {std::nullopt, std::nullopt, 0}},
        {"through a linked folder", {"001.html", "here\\001.html"}, {std::nullopt, 0}},
        {"a page that links to another", {"001.html", "alias.html"}, {std::nullopt, 0}},
        {"the same name in two folders",
         {"sub\\001.html", "001.html"},
         {std::nullopt, std::nullopt}},
        {"in a folder not made yet", {"new\\001.html", "new\\.\\001.html"}, {std::nullopt, 0}},
    };
    for (const SamePageCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder board;
        std::vector<test::TestArea> areas;
        for (const std::string& page : c.pages) {
            // All areas name the same list, so a shared list alone must not join them: "two pages"
            // expects no sharing.
            areas.push_back({.name = page, .listPath = "list.bbs", .page = page});
        }
        const test::BoardPaths paths = test::TestBoard{.areas = areas}.write(board.path());
        std::filesystem::create_directory(paths.webRoot / "sub");
        board.write("site/001.html", "old page");
        // A relative target counts from the link's own folder, so here leads back to the web root
        // and here\001.html is the root's own 001.html. Only following the links shows this, as
        // the spellings differ.
        std::filesystem::create_directory_symlink(".", paths.webRoot / "here");
        std::filesystem::create_symlink("001.html", paths.webRoot / "alias.html");

        const std::vector<AreaWork> planned =
            planAreas(paths.areaBaseFile, paths.webRoot, board.path(), ListsFile());
        std::vector<std::optional<size_t>> samePageBefore;
        for (const AreaWork& area : planned) {
            samePageBefore.push_back(area.samePageBefore);
        }
        // Whole vectors are compared, so an area too many or too few in the plan fails as well.
        EXPECT_EQ(samePageBefore, c.samePageBefore);
    }
}

}  // namespace
}  // namespace kolvane
