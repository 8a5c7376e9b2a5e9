#include "core/site/SearchText.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/site/ByteScan.h"

namespace kolvane {

namespace {

constexpr auto SearchBlanks = [] {
    std::array<bool, 256> blank{};
    for (size_t byte = 0; byte <= 0x20; ++byte) {
        blank[byte] = true;
    }
    blank[0x7F] = true;
    return blank;
}();

// Words between single blanks: tabs and other control characters become blanks and a
// run of them one blank. Without branches, for the texts that need a change.
char* putWords(char* at, std::string_view text, bool blankFirst) {
    char* const first = at;
    if (blankFirst) {
        *at++ = ' ';
    }
    bool afterBlank = true;
    for (const char c : text) {
        const bool blank = SearchBlanks[static_cast<unsigned char>(c)];
        *at = blank ? ' ' : c;
        at += blank && afterBlank ? 0 : 1;
        afterBlank = blank;
    }
    if (at != first && afterBlank) {
        --at;  // the blank after the last word, or before none
    }
    return at;
}

// Whether `text` is words between single blanks already, as nearly every line of a
// list is: no control character, no blank at either end or beside another.
bool isPlainWords(std::string_view text) {
    using namespace bytescan;
    if (text.empty() || text.front() == ' ' || text.back() == ' ') {
        return false;
    }
    uint64_t blankBefore = 0;  // the last byte of the word before, where a blank
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t)) {
        const uint64_t word = wordAt(text, at);
        const uint64_t blanks = equal(word, ' ');
        if ((below(word, 0x20) | equal(word, 0x7F) | (blanks & ((blanks << 8) | blankBefore))) !=
            0) {
            return false;
        }
        blankBefore = blanks >> 56;
    }
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (SearchBlanks[static_cast<unsigned char>(c)] && (c != ' ' || text[at - 1] == ' ')) {
            return false;
        }
    }
    return true;
}

}  // namespace

char* putSearchText(char* at, std::string_view text) {
    char* const field = at;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // A line end stands for the blank between two lines' words.
        if (isPlainWords(line)) {
            if (at != field) {
                *at++ = ' ';
            }
            std::memcpy(at, line.data(), line.size());
            at += line.size();
        } else {
            at = putWords(at, line, at != field);
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return at;
}

void appendSearchText(std::string& out, std::string_view text) {
    const size_t start = out.size();
    out.resize(start + text.size());
    out.resize(static_cast<size_t>(putSearchText(out.data() + start, text) - out.data()));
}

}  // namespace kolvane
