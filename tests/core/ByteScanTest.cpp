#include "core/text/ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace kolvane {
namespace {

namespace portable = bytescan::portable;

// The marks of a block by looking at each byte.
template <typename Is>
bytescan::Marks marksOf(const std::string& bytes, size_t width, Is is) {
    bytescan::Marks marks = 0;
    for (size_t i = 0; i < width; ++i) {
        if (is(static_cast<unsigned char>(bytes[i]))) {
            marks |= bytescan::Marks{1} << i;
        }
    }
    return marks;
}

// Every byte value in every place of a block, among random neighbours, for the word
// form and the one the processor runs.
TEST(ByteScan, MarksEachByteBelowOrEqualWhereverItStands) {
    std::mt19937 random(1222);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(bytescan::active::Width, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        for (int byte = 0; byte < 256; ++byte) {
            for (size_t at = 0; at < bytes.size(); ++at) {
                std::string block = bytes;
                block[at] = static_cast<char>(byte);
                for (const unsigned n : {1u, 0x20u, 0x21u, 0x80u}) {
                    const auto isBelow = [n](unsigned char c) { return c < n; };
                    ASSERT_EQ(portable::below(block.data(), n),
                              marksOf(block, portable::Width, isBelow));
                    ASSERT_EQ(bytescan::active::below(block.data(), n),
                              marksOf(block, bytescan::active::Width, isBelow));
                }
                for (const unsigned char c : {'"', '\\', ' ', '\x7f', '\0', '\xff'}) {
                    const auto isEqual = [c](unsigned char b) { return b == c; };
                    ASSERT_EQ(portable::equal(block.data(), c),
                              marksOf(block, portable::Width, isEqual));
                    ASSERT_EQ(bytescan::active::equal(block.data(), c),
                              marksOf(block, bytescan::active::Width, isEqual));
                }
                const std::string_view specials = "&<>\"#?%";
                const auto isSpecial = [specials](unsigned char b) {
                    return specials.find(static_cast<char>(b)) != std::string_view::npos;
                };
                ASSERT_EQ(portable::equalAny(block.data(), specials),
                          marksOf(block, portable::Width, isSpecial));
                ASSERT_EQ(bytescan::active::equalAny(block.data(), specials),
                          marksOf(block, bytescan::active::Width, isSpecial));
            }
        }
    }
}

}  // namespace
}  // namespace kolvane
