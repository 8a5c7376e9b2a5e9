// ASCII letters in lower case, for the words, keys and names the program compares
// without regard to case; every other byte, UTF-8 too, stays as it is.
#pragma once

#include <algorithm>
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
