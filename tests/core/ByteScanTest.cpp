#include "core/text/ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/AsciiCase.h"
#include "core/text/TextCodec.h"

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
                const auto isHigh = [](unsigned char b) { return b >= 0x80; };
                ASSERT_EQ(portable::high(block.data()), marksOf(block, portable::Width, isHigh));
                ASSERT_EQ(bytescan::active::high(block.data()),
                          marksOf(block, bytescan::active::Width, isHigh));
                std::string lowered = block;
                for (size_t i = 0; i < lowered.size(); ++i) {
                    lowered[i] = lowerAscii(lowered[i]);
                }
                std::string word = block;
                portable::lowerAsciiBlock(word.data());
                ASSERT_EQ(word.substr(0, portable::Width), lowered.substr(0, portable::Width));
                ASSERT_EQ(word.substr(portable::Width), block.substr(portable::Width));
                std::string whole = block;
                bytescan::active::lowerAsciiBlock(whole.data());
                ASSERT_EQ(whole, lowered);
                // Lowered into a copy: the same bytes, the source as it was, and the
                // bytes past ASCII told.
                std::string wordCopy(portable::Width, '?');
                ASSERT_EQ(portable::lowerAsciiInto(block.data(), wordCopy.data()),
                          marksOf(block, portable::Width, isHigh));
                ASSERT_EQ(wordCopy, lowered.substr(0, portable::Width));
                std::string blockCopy(bytescan::active::Width, '?');
                ASSERT_EQ(bytescan::active::lowerAsciiInto(block.data(), blockCopy.data()),
                          marksOf(block, bytescan::active::Width, isHigh));
                ASSERT_EQ(blockCopy, lowered);
            }
        }
    }
}

// A text is looked at a block at a time, its last block taking bytes of the one before
// again: each length around the blocks' widths, with a byte past ASCII in each place
// or none, against the text read byte by byte.
TEST(ByteScan, TextsOfEveryLengthAreReadToTheirLastByte) {
    // Capitals and their neighbours, line ends, Ctrl-Z, NUL, tabs and CP437 or UTF-8 bytes.
    const std::string edges("AZ@[`{az\t\r\n\x1a\0 |+>", 17);
    const std::string highs = "\x80\xc1\xda\xe1\xff";
    for (size_t length = 0; length <= 3 * bytescan::active::Width + 1; ++length) {
        std::string ascii(length, '\0');
        for (size_t i = 0; i < length; ++i) {
            ascii[i] = edges[(i * 7 + length) % edges.size()];
        }
        for (size_t at = 0; at <= length; ++at) {
            std::string text = ascii;
            if (at < length) {
                text[at] = highs[(at + length) % highs.size()];
            }
            ASSERT_EQ(asciiPrefixLength(text), at) << length;
            ASSERT_EQ(isAscii(text), at == length) << length;
            std::string lowered = text;
            toLowerCaseAscii(lowered);
            for (size_t i = 0; i < length; ++i) {
                ASSERT_EQ(lowered[i], lowerAscii(text[i])) << length << " " << i;
            }
            ASSERT_EQ(lowered.size(), length);
            // Into a buffer that held a longer line: lowered where all is ASCII, else
            // the text as it is, never a part of either.
            std::string copied(4 * bytescan::active::Width, 'Q');
            ASSERT_EQ(lowerAsciiInto(text, copied), at == length) << length;
            ASSERT_EQ(copied, at == length ? lowered : text) << length << " " << at;
        }
    }
}

// The last bytes of a text, fewer than a block, are loaded from the end of their own
// allocation (past which the sanitizer's build stops any look) and stored as a block:
// they come back in place, with zeros after them, for the word form and the one the
// processor runs.
template <typename Scan>
void expectFewLoadedAsThemselves(size_t width) {
    for (size_t n = 1; n <= width; ++n) {
        for (const char fill : {'\x01', '\x7f', '\x80', '\xff'}) {
            std::vector<char> bytes;
            for (size_t i = 0; i < n; ++i) {
                bytes.push_back(static_cast<char>(fill + static_cast<char>(i)));
            }
            bytes.shrink_to_fit();
            std::string stored(width, 'x');
            Scan::store(stored.data(), Scan::loadFew(bytes.data(), n));
            EXPECT_EQ(stored,
                      std::string(bytes.begin(), bytes.end()) + std::string(width - n, '\0'))
                << n << " bytes";
        }
    }
}

struct PortableScan {
    static auto loadFew(const char* bytes, size_t n) { return portable::loadFew(bytes, n); }
    static void store(char* at, portable::Block block) { portable::store(at, block); }
};
struct ActiveScan {
    static auto loadFew(const char* bytes, size_t n) { return bytescan::active::loadFew(bytes, n); }
    static void store(char* at, bytescan::active::Block block) {
        bytescan::active::store(at, block);
    }
};

TEST(ByteScan, FewLastBytesAreLoadedWithoutALookPastThem) {
    expectFewLoadedAsThemselves<PortableScan>(portable::Width);
    expectFewLoadedAsThemselves<ActiveScan>(bytescan::active::Width);
}

}  // namespace
}  // namespace kolvane
