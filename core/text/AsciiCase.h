// ASCII letters in lower case, for the words, keys and names the program compares
// without regard to case; every other byte, UTF-8 too, stays as it is.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text/ByteScan.h"

namespace kolvane {

constexpr bool isAsciiUpper(unsigned char c) {
    return static_cast<unsigned char>(c - 'A') < 26;
}

constexpr bool isAsciiLower(unsigned char c) {
    return static_cast<unsigned char>(c - 'a') < 26;
}

constexpr bool isAsciiLetter(unsigned char c) {
    return isAsciiUpper(c) || isAsciiLower(c);
}

constexpr bool isAsciiDigit(unsigned char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

constexpr bool isAsciiLetterOrDigit(unsigned char c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// Without a branch, so that a loop over a line runs on whole vectors of bytes.
constexpr char lowerAscii(char c) {
    return static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26) * ('a' - 'A'));
}

// A block at a time where the text holds one; the last block may take bytes of the
// one before again, which lowering twice leaves as they are.
inline void toLowerCaseAscii(std::string& text) {
    char* const bytes = text.data();
    auto lowerBlocks = [&](size_t width, auto lower) {
        bytescan::eachBlockOverlapping(text.size(), width, [&](size_t at) {
            lower(bytes + at);
            return false;
        });
    };
    if (text.size() >= bytescan::active::Width) {
        lowerBlocks(bytescan::active::Width, [](char* b) { bytescan::active::lowerAsciiBlock(b); });
    } else if (text.size() >= bytescan::portable::Width) {
        lowerBlocks(bytescan::portable::Width,
                    [](char* b) { bytescan::portable::lowerAsciiBlock(b); });
    } else {
        for (char& c : text) {
            c = lowerAscii(c);
        }
    }
}

// `text` into `out`, its capitals lowered where all of it is ASCII (true), else as it
// is: a line is copied, looked at and lowered in one pass, and a line beyond ASCII,
// whose letters its decoding must see as they are, is copied again.
inline bool lowerAsciiInto(std::string_view text, std::string& out) {
    out.resize(text.size());
    const char* const from = text.data();
    char* const to = out.data();
    bytescan::Marks high = 0;
    auto lowerBlocks = [&](size_t width, auto lower) {
        bytescan::eachBlockOverlapping(text.size(), width, [&](size_t at) {
            high |= lower(from + at, to + at);
            return false;
        });
    };
    if (text.size() >= bytescan::active::Width) {
        lowerBlocks(bytescan::active::Width,
                    [](const char* f, char* t) { return bytescan::active::lowerAsciiInto(f, t); });
    } else if (text.size() >= bytescan::portable::Width) {
        lowerBlocks(bytescan::portable::Width, [](const char* f, char* t) {
            return bytescan::portable::lowerAsciiInto(f, t);
        });
    } else {
        for (size_t i = 0; i < text.size(); ++i) {
            high |= static_cast<unsigned char>(from[i]) >> 7;
            to[i] = lowerAscii(from[i]);
        }
    }
    if (high != 0) {
        std::memcpy(to, from, text.size());
    }
    return high == 0;
}

inline std::string lowerAsciiCopy(std::string_view text) {
    std::string lower(text);
    toLowerCaseAscii(lower);
    return lower;
}

inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace kolvane
