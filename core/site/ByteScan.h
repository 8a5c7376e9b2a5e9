// Eight bytes of text looked at in one step, for the texts the site's files repeat
// from every entry: which bytes of a word are below a value or equal to one. The
// masks are exact, each byte that matches has its high bit set.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kolvane::bytescan {

inline constexpr uint64_t Ones = 0x0101010101010101;
inline constexpr uint64_t Highs = Ones * 0x80;
inline constexpr uint64_t Lows = Ones * 0x7F;

// The eight bytes from `at` on; the lowest byte first.
inline uint64_t wordAt(std::string_view text, size_t at) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// Bytes below `n`, for n from 1 to 0x80.
constexpr uint64_t below(uint64_t word, unsigned n) {
    return ~(((word & Lows) + Ones * (0x80 - n)) | word) & Highs;
}

constexpr uint64_t equal(uint64_t word, unsigned char byte) {
    return below(word ^ (Ones * byte), 1);
}

// The place of the first byte a mask marks.
inline size_t firstMarked(uint64_t mask) {
    return static_cast<size_t>(std::countr_zero(mask)) / 8;
}

}  // namespace kolvane::bytescan
