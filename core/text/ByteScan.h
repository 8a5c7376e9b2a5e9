// A block of bytes of text looked at in one step, for the lines of a list and the
// texts the site's files repeat from every entry: which bytes are below a value,
// equal to one or past ASCII, one bit a byte, the first byte lowest, and capitals
// lowered, in place or into a copy; and the block held, to be stored again where text
// is copied as it is looked at. SSE2 where the processor has it, else eight bytes in a
// 64-bit word.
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

// The word at `from` stored at `to` (which may be `from`) with its ASCII capitals in
// lower case, every other byte as it was; the marks of its bytes past ASCII, which a
// caller that must keep them as they were copies again. Each byte is on its own, so
// the word is taken in memory order.
inline Marks lowerAsciiInto(const char* from, char* to) {
    uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    const uint64_t low = word & Lows;
    const uint64_t fromA = low + Ones * (0x80 - 'A');
    const uint64_t pastZ = low + Ones * (0x80 - 'Z' - 1);
    const uint64_t highs = word & Highs;
    word |= (fromA & ~pastZ & ~word & Highs) >> 2;
    std::memcpy(to, &word, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        return gathered(__builtin_bswap64(highs));
    }
    return gathered(highs);
}

inline void lowerAsciiBlock(char* bytes) {
    lowerAsciiInto(bytes, bytes);
}

// Bytes equal to any of `wanted`.
inline Marks equalAny(uint64_t word, std::string_view wanted) {
    uint64_t highs = 0;
    for (const char byte : wanted) {
        highs |= equalHighs(word, static_cast<unsigned char>(byte));
    }
    return gathered(highs);
}
inline Marks equalAny(const char* bytes, std::string_view wanted) {
    return equalAny(wordAt(bytes), wanted);
}

// A block held to be looked at and stored again, for text copied as it is looked at.
using Block = uint64_t;

inline Block load(const char* bytes) {
    return wordAt(bytes);
}

// The `n` bytes (1 to Width) from `bytes` on as a block, the rest of it 0, without a
// look at any byte past them: the end of a text, wherever it lies in memory.
inline Block loadFew(const char* bytes, size_t n) {
    if (n >= 4) {
        uint32_t first = 0;
        uint32_t last = 0;
        std::memcpy(&first, bytes, sizeof first);
        std::memcpy(&last, bytes + n - 4, sizeof last);
        if constexpr (std::endian::native == std::endian::big) {
            first = __builtin_bswap32(first);
            last = __builtin_bswap32(last);
        }
        // The two overlap where n < 8, with the same bytes.
        return first | (uint64_t{last} << (8 * (n - 4)));
    }
    const auto byteAt = [bytes](size_t i) {
        return uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    };
    return byteAt(0) | byteAt(n / 2) | byteAt(n - 1);
}

// All Width bytes of the block at `at`.
inline void store(char* at, Block word) {
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    std::memcpy(at, &word, sizeof word);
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

// A block lowered as the word form does: a byte moved up by 0x3F is below -102 as a
// signed byte only where it was 'A' to 'Z'.
inline Marks lowerAsciiInto(const char* from, char* to) {
    const __m128i block = blockAt(from);
    const __m128i moved = _mm_add_epi8(block, _mm_set1_epi8(0x3F));
    const __m128i capitals = _mm_cmpgt_epi8(_mm_set1_epi8(-102), moved);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_or_si128(block, _mm_and_si128(capitals, _mm_set1_epi8(0x20))));
    return static_cast<Marks>(_mm_movemask_epi8(block));
}

inline void lowerAsciiBlock(char* bytes) {
    lowerAsciiInto(bytes, bytes);
}

inline Marks equalAny(__m128i block, std::string_view wanted) {
    __m128i found = _mm_setzero_si128();
    for (const char byte : wanted) {
        found = _mm_or_si128(found, _mm_cmpeq_epi8(block, _mm_set1_epi8(byte)));
    }
    return static_cast<Marks>(_mm_movemask_epi8(found));
}
inline Marks equalAny(const char* bytes, std::string_view wanted) {
    return equalAny(blockAt(bytes), wanted);
}

using Block = __m128i;

inline Block load(const char* bytes) {
    return blockAt(bytes);
}

inline Block loadFew(const char* bytes, size_t n) {
    if (n >= 8) {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
        // The last eight bytes, less those the first eight hold already.
        const __m128i last =
            _mm_srl_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + n - 8)),
                          _mm_cvtsi32_si128(static_cast<int>(8 * (Width - n))));
        return _mm_unpacklo_epi64(first, last);
    }
    return _mm_set_epi64x(0, static_cast<long long>(portable::loadFew(bytes, n)));
}

inline void store(char* at, Block block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), block);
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
