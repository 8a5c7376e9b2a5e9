// A text's digest: its length, then each character as a number of its own, however
// many characters it has.
#include <gtest/gtest.h>

#include <string>

#include "core/base/Digest.h"

namespace kolvane {
namespace {

TEST(Digest, ATextIsItsLengthAndEachCharacterAsANumber) {
    const std::u32string cases[] = {
        U"",
        U"a",
        U"F1_0.ZIP",
        std::u32string(63, U'x') + U"\U0001F600",
        std::u32string(64, U'\u00E9'),
        std::u32string(65, U'y'),
        std::u32string(200, U'\U0010FFFF') + U"end",
    };
    for (const std::u32string& text : cases) {
        Digest oneByOne;
        oneByOne.add(std::uint64_t{text.size()});
        for (const char32_t c : text) {
            oneByOne.add(std::uint64_t{c});
        }
        EXPECT_EQ(Digest().add(text).value(), oneByOne.value()) << text.size();
    }
    // The characters' order counts.
    EXPECT_NE(Digest().add(std::u32string_view(U"ab")).value(),
              Digest().add(std::u32string_view(U"ba")).value());
}

}  // namespace
}  // namespace kolvane
