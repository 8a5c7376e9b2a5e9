/*
 * Converts between bytes and code points: lines of lists and settings come in as UTF-8 or a
 * single-byte code page, and go out as UTF-32 or, for settings, as UTF-8. One strict sequence
 * check decides what valid UTF-8 is, both for the test of a whole line and for the decoders, so
 * the two cannot disagree. The decoders replace what `out` held, while appendUtf8 adds to it.
 * Single-byte pages share one loop and differ only in their table for bytes 128 to 255.
 */
#include "core/text/TextCodec.h"

#include <cstdint>
#include <cstring>

#include "core/text/ByteScan.h"

namespace kolvane {
namespace {

// Bytes 128 to 255 of the DOS code page of BBS lists.
constexpr char32_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Bytes 128 to 255 of older Windows editors; the five unassigned bytes keep their
// C1 code points.
constexpr char32_t Windows1252High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Length of the valid UTF-8 sequence at `s`, or 0.
size_t sequenceLength(const unsigned char* s, size_t available, char32_t& codePoint) {
    // Reads the first byte unasked, so `available` must be at least 1. After a return of 0,
    // codePoint may hold a half-built value and must not be used.
    unsigned char lead = s[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length;
    char32_t minimum;
    // C0 and C1 could only start overlong forms of ASCII, and F5 and above only values past
    // U+10FFFF, so they are refused as lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (available < length) {
        return 0;
    }
    // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    for (size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (s[i] & 0x3F);
    }
    // The lead byte alone does not rule out overlong forms (E0 80 80 gives 0, below 0x800),
    // surrogates (ED A0 80 gives 0xD800) or values too high (F4 90 80 80 gives 0x110000).
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void decodeHighHalf(std::string_view bytes, const char32_t* high, std::u32string& out) {
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed, and the
        // table index wrong.
        auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 0x80 ? b : high[b - 0x80];
    }
}

// Only for bytes already known to be ASCII: a higher byte would come out as the code point of the
// same number.
void decodeAscii(std::string_view bytes, std::u32string& out) {
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        out[i] = static_cast<unsigned char>(bytes[i]);
    }
}

// Valid UTF-8 as it is; each byte that starts no valid sequence as `invalid` takes it.
template <typename Invalid>
void decodeUtf8Taking(std::string_view bytes, std::u32string& out, Invalid&& invalid) {
    out.clear();
    auto s = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t c = 0;
        const size_t length = sequenceLength(s + i, bytes.size() - i, c);
        // A failed sequence gives up only its first byte, and the next one is tried afresh: E2 82
        // 41 yields two invalid bytes and then "A".
        out.push_back(length == 0 ? invalid(s[i]) : c);
        i += length == 0 ? 1 : length;
    }
}

}  // namespace

// The decoders' own copy stays in the unnamed namespace, where -O3 inlines it into
// their loops as before.
size_t utf8SequenceLength(const unsigned char* s, size_t available, char32_t& codePoint) {
    return sequenceLength(s, available, codePoint);
}

size_t asciiPrefixLength(std::string_view bytes) {
    // A block at a time: most lines and most of a page are ASCII.
    size_t prefix = bytes.size();
    // `prefix` starts at the full length, so it stays right when no block marks a high byte.
    auto firstHigh = [&](size_t width, auto high) {
        bytescan::eachBlockOverlapping(bytes.size(), width, [&](size_t at) {
            const bytescan::Marks marks = high(bytes.data() + at);
            if (marks == 0) {
                return false;
            }
            prefix = at + bytescan::firstMarked(marks);
            return true;
        });
    };
    // Takes the widest block that fits in the text; what is shorter than both widths is counted
    // byte by byte, from 0 again.
    if (bytes.size() >= bytescan::active::Width) {
        firstHigh(bytescan::active::Width, [](const char* b) { return bytescan::active::high(b); });
    } else if (bytes.size() >= bytescan::portable::Width) {
        firstHigh(bytescan::portable::Width,
                  [](const char* b) { return bytescan::portable::high(b); });
    } else {
        prefix = 0;
        while (prefix < bytes.size() && static_cast<unsigned char>(bytes[prefix]) < 0x80) {
            ++prefix;
        }
    }
    return prefix;
}

bool isAscii(std::string_view bytes) {
    return asciiPrefixLength(bytes) == bytes.size();
}

bool isValidUtf8(std::string_view bytes) {
    auto s = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    while (i < bytes.size()) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t c = 0;
        size_t length = sequenceLength(s + i, bytes.size() - i, c);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

void decodeListLine(std::string_view bytes, std::u32string& out) {
    // ASCII reads the same either way, so it takes the cheapest path. Otherwise a single invalid
    // sequence sends the whole line to CP437: a lone 82 reads as U+00E9, while C3 A9 in a valid
    // line gives the same character as UTF-8.
    if (isAscii(bytes)) {
        decodeAscii(bytes, out);
    } else if (!isValidUtf8(bytes)) {
        decodeHighHalf(bytes, Cp437High, out);
    } else {
        decodeUtf8(bytes, out);
    }
}

void decodeCp437(std::string_view bytes, std::u32string& out) {
    decodeHighHalf(bytes, Cp437High, out);
}

void decodeSingleByte(std::string_view bytes, const std::array<char32_t, 128>& high,
                      std::u32string& out) {
    decodeHighHalf(bytes, high.data(), out);
}

void decodeUtf8Replacing(std::string_view bytes, std::u32string& out) {
    decodeUtf8Taking(bytes, out, [](unsigned char) { return char32_t{0xFFFD}; });
}

std::string decodeSettingsLine(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::u32string decoded;
    // The whole line is read as Windows-1252, its valid UTF-8 sequences too, and written back as
    // UTF-8: byte 80 becomes U+20AC, then E2 82 AC.
    decodeHighHalf(bytes, Windows1252High, decoded);
    std::string out;
    for (char32_t c : decoded) {
        appendUtf8(out, c);
    }
    return out;
}

void toLowerCase(std::u32string& text) {
    for (char32_t& c : text) {
        // Without branches, so that the loop runs on whole vectors of characters.
        const bool capital = (c - U'A' < 26u) | ((c - 0xC0u < 0x1Fu) & (c != 0xD7u));
        // The subtractions are unsigned, so values below a range wrap to huge ones and a single
        // comparison tests both ends. 0xC9 less 0xC0 is 9, below 0x1F, so it becomes 0xE9; 0xD7,
        // the multiplication sign, and 0xDF stay, as do capitals beyond Latin-1.
        c += capital * 0x20u;
    }
}

// Checks nothing: the caller must pass a code point up to 0x10FFFF that is no surrogate, or the
// bytes will not be valid UTF-8.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void decodeUtf8(std::string_view utf8, std::u32string& out) {
    decodeUtf8Taking(utf8, out, [](unsigned char byte) {
        // A byte below 0x80 is a valid sequence by itself, so those that arrive here index the
        // table from 0 to 127: a stray 93 takes entry 19, U+201C.
        return byte < 0x80 ? char32_t{byte} : Windows1252High[byte - 0x80];
    });
}

}  // namespace kolvane
