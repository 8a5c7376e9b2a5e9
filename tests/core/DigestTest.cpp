// A digest is of the bytes added, in order, whatever pieces they come in: small values
// wait before they reach the hash, and a value taken between them changes nothing; a
// text is its length, then each character as a number of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Digest.h"

namespace kolvane {
namespace {

// Bytes that differ at every offset, so that a piece dropped, doubled or moved shows.
std::string bytesOfLength(size_t size) {
    // The factor 131 is odd, so i * 131 takes each of the 256 byte values once before it repeats,
    // and i / 256 shifts every further block by one. Offsets 0, 1 and 2 give 0, 131 and 6, while
    // offset 256 gives 1, so neighbouring blocks are not copies of each other.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
    }
    return bytes;
}

// Adds one piece for each size and then whatever is left as a last piece, so an empty list means
// all the bytes at once. The sizes must not add up to more than the bytes: substr cuts a piece
// that is too long, but throws once its start lies past the end.
DigestValue digestInPieces(const std::string& bytes, const std::vector<size_t>& sizes) {
    Digest digest;
    size_t at = 0;
    for (const size_t size : sizes) {
        digest.addRaw(std::string_view(bytes).substr(at, size));
        at += size;
    }
    digest.addRaw(std::string_view(bytes).substr(at));
    return digest.value();
}

TEST(Digest, TheSameBytesInOtherPiecesGiveTheSameValue) {
    const std::string bytes = bytesOfLength(3000);
    const DigestValue whole = digestInPieces(bytes, {});
    struct Case {
        const char* name;
        std::vector<size_t> sizes;  // the rest after them
    };
    // 300 pieces of 8 make 2400 bytes; the other 600 follow as one piece.
    const std::vector<size_t> eights(300, 8);
    const Case cases[] = {
        {"one byte, then the rest", {1}},
        {"pieces that end at the room that waits", {255, 1, 256}},
        {"one byte beyond that room", {257, 1, 255}},
        {"a large piece after a small one", {10, 600}},
        {"empty pieces among them", {0, 3, 0, 0, 700}},
        {"many numbers' worth", eights},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(digestInPieces(bytes, c.sizes), whole) << c.name;
    }
    EXPECT_NE(digestInPieces(bytes.substr(0, 2999), {}), whole) << "the last byte counts";
}

TEST(Digest, AValueTakenBetweenTheBytesLeavesTheDigestOfThemAll) {
    const std::string bytes = bytesOfLength(100);
    Digest between;
    between.add(std::uint64_t{7});
    const DigestValue first = between.value();
    between.add(bytes);
    Digest once;
    once.add(std::uint64_t{7}).add(bytes);
    EXPECT_EQ(between.value(), once.value());
    EXPECT_NE(first, once.value());
    // The early value must be that of the number alone, so bytes added later do not reach back
    // into it.
    EXPECT_EQ(first, Digest().add(std::uint64_t{7}).value());
}

TEST(Digest, ItsTextIsReadBackOnlyAsWritten) {
    const DigestValue value{0x0123456789abcdefu, 0xfedcba9876543210u};
    // The second half of the value is written first, 16 digits for each half.
    const std::string text = digestText(value);
    EXPECT_EQ(text, "fedcba98765432100123456789abcdef");
    DigestValue read;
    ASSERT_TRUE(digestFromText(text, read));
    EXPECT_EQ(read, value);
    struct Case {
        const char* name;
        std::string text;
    };
    // Apart from the two of a wrong length, these all have 32 characters, so the length check
    // alone cannot refuse them.
    const Case refused[] = {
        {"upper case", "FEDCBA98765432100123456789ABCDEF"},
        {"a digit short", text.substr(1)},
        {"a digit more", text + "0"},
        {"a letter beyond f", "g" + text.substr(1)},
        {"a blank", text.substr(0, 16) + " " + text.substr(17)},
        {"a sign", "+" + text.substr(1)},
    };
    for (const Case& c : refused) {
        DigestValue ignored;
        EXPECT_FALSE(digestFromText(c.text, ignored)) << c.name;
    }
}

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
        // With the length in front, "ab" then "c" hashes other numbers than "a" then "bc": 2, a,
        // b, 1, c against 1, a, 2, b, c.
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
