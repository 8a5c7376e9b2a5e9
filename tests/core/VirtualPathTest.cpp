/*
 * Checks how an answer becomes a web path: what stands before the last colon is dropped,
 * backslashes turn into slashes and a slash ends the result.
 */
#include "core/settings/VirtualPath.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kolvane {
namespace {

class VirtualPaths : public testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(VirtualPaths, WebPathFromTheAnswer) {
    auto [answer, path] = GetParam();
    EXPECT_EQ(normalizeVirtualPath(answer), path);
}

// "files" gains no slash in front; an empty answer and a bare "c:" both give "/".
INSTANTIATE_TEST_SUITE_P(Cases, VirtualPaths,
                         testing::Values(std::make_tuple("/files/", "/files/"),
                                         std::make_tuple("e:\\bbs\\files", "/bbs/files/"),
                                         std::make_tuple("files", "files/"),
                                         std::make_tuple("a:b:c", "c/"), std::make_tuple("", "/"),
                                         std::make_tuple("c:", "/"), std::make_tuple("\\", "/")));

}  // namespace
}  // namespace kolvane
