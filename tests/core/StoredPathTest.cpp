/*
 * Checks resolveStoredPath against pairs of stored text and expected result, with /opt/kolvane as
 * the base folder throughout.
 */
#include "core/settings/StoredPath.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kolvane {
namespace {

class StoredPaths : public testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(StoredPaths, BackslashesAndRelativePathsFromTheAppFolder) {
    auto [stored, resolved] = GetParam();
    // Results compare as exact text: two stored backslashes must come out as two slashes, and an
    // empty path as the base plus a trailing slash.
    EXPECT_EQ(resolveStoredPath(stored, "/opt/kolvane").string(), resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPaths,
    testing::Values(std::make_tuple("lists\\games.bbs", "/opt/kolvane/lists/games.bbs"),
                    std::make_tuple("site\\\\001.html", "/opt/kolvane/site//001.html"),
                    std::make_tuple("/srv/www\\001.html", "/srv/www/001.html"),
                    std::make_tuple("/srv/bbs/files.bbs", "/srv/bbs/files.bbs"),
                    std::make_tuple("", "/opt/kolvane/")));

}  // namespace
}  // namespace kolvane
