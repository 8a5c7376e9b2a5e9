// A block of bytes of text looked at in one step, for the lines of a list and the
// texts the site's files repeat from every entry: which bytes are below a value,
// equal to one or past ASCII, one bit a byte, the first byte lowest, and capitals
// lowered. SSE2 where the processor has it, else eight bytes in a 64-bit word.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolvane::bytescan {

using Marks = uint32_t;

namespace portable {

inline constexpr size_t Width = 8;
inline constexpr uint64_t Ones = 0x0101010101010101;
inline constexpr uint64_t Highs = Ones * 0x80;
inline constexpr uint64_t Lows = Ones * 0x7F;

inline uint64_t wordAt(const char* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// The high bit of each marked byte of a word, gathered into one bit a byte.
constexpr Marks gathered(uint64_t highs) {
    return static_cast<Marks>(((highs >> 7) * 0x0102040810204080) >> 56);
}

// Bytes below `n`, for n from 1 to 0x80.
inline Marks below(const char* bytes, unsigned n) {
    const uint64_t word = wordAt(bytes);
    return gathered(~(((word & Lows) + Ones * (0x80 - n)) | word) & Highs);
}

// The high bit of each byte of `word` that equals `byte`.
constexpr uint64_t equalHighs(uint64_t word, unsigned char byte) {
    const uint64_t differences = word ^ (Ones * byte);
    return ~(((differences & Lows) + Lows) | differences) & Highs;
}

inline Marks equal(const char* bytes, unsigned char byte) {
    return gathered(equalHighs(wordAt(bytes), byte));
}

// Bytes past ASCII.
inline Marks high(const char* bytes) {
    return gathered(wordAt(bytes) & Highs);
}

// A word with its ASCII capitals in lower case, every other byte as it was. Each
// byte is on its own, so the word is taken in memory order.
inline void lowerAsciiBlock(char* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    const uint64_t low = word & Lows;
    const uint64_t fromA = low + Ones * (0x80 - 'A');
    const uint64_t pastZ = low + Ones * (0x80 - 'Z' - 1);
    word |= (fromA & ~pastZ & ~word & Highs) >> 2;
    std::memcpy(bytes, &word, sizeof word);
}

// Bytes equal to any of `wanted`.
inline Marks equalAny(const char* bytes, std::string_view wanted) {
    const uint64_t word = wordAt(bytes);
    uint64_t highs = 0;
    for (const char byte : wanted) {
        highs |= equalHighs(word, static_cast<unsigned char>(byte));
    }
    return gathered(highs);
}

}  // namespace portable

#if defined(__SSE2__)
namespace sse2 {

inline constexpr size_t Width = 16;

inline __m128i blockAt(const char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline Marks below(const char* bytes, unsigned n) {
    const __m128i block = blockAt(bytes);
    const __m128i atMost = _mm_min_epu8(block, _mm_set1_epi8(static_cast<char>(n - 1)));
    return static_cast<Marks>(_mm_movemask_epi8(_mm_cmpeq_epi8(atMost, block)));
}

inline Marks equal(const char* bytes, unsigned char byte) {
    return static_cast<Marks>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(blockAt(bytes), _mm_set1_epi8(static_cast<char>(byte)))));
}

inline Marks high(const char* bytes) {
    return static_cast<Marks>(_mm_movemask_epi8(blockAt(bytes)));
}

// A block with its ASCII capitals in lower case, every other byte as it was: a byte
// moved up by 0x3F is below -102 as a signed byte only where it was 'A' to 'Z'.
inline void lowerAsciiBlock(char* bytes) {
    const __m128i block = blockAt(bytes);
    const __m128i moved = _mm_add_epi8(block, _mm_set1_epi8(0x3F));
    const __m128i capitals = _mm_cmpgt_epi8(_mm_set1_epi8(-102), moved);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes),
                     _mm_or_si128(block, _mm_and_si128(capitals, _mm_set1_epi8(0x20))));
}

inline Marks equalAny(const char* bytes, std::string_view wanted) {
    const __m128i block = blockAt(bytes);
    __m128i found = _mm_setzero_si128();
    for (const char byte : wanted) {
        found = _mm_or_si128(found, _mm_cmpeq_epi8(block, _mm_set1_epi8(byte)));
    }
    return static_cast<Marks>(_mm_movemask_epi8(found));
}

}  // namespace sse2
namespace active = sse2;
#else
namespace active = portable;
#endif

// The place of the first byte marked.
inline size_t firstMarked(Marks marks) {
    return static_cast<size_t>(std::countr_zero(marks));
}

// Calls `look` on each block of a text of at least one block's `width`, the last
// block ending with the text and so taking again bytes of the one before, until
// `look` returns true; false when it never did. For looks that a byte seen twice does
// not change.
template <typename Look>
bool eachBlockOverlapping(size_t size, size_t width, Look&& look) {
    for (size_t at = 0; at + width < size; at += width) {
        if (look(at)) {
            return true;
        }
    }
    return look(size - width);
}

// The last bytes of a text, fewer than a block, in a block of their own, filled up
// with a letter, which no scan of a text's special bytes marks; `ofText` marks the
// bytes that are the text's.
struct TailBlock {
    char bytes[active::Width];
    Marks ofText;

    explicit TailBlock(std::string_view rest)
        : ofText(static_cast<Marks>((Marks{1} << rest.size()) - 1)) {
        std::memset(bytes, 'a', sizeof bytes);
        std::memcpy(bytes, rest.data(), rest.size());
    }
};

}  // namespace kolvane::bytescan
