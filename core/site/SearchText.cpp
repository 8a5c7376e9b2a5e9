#include "core/site/SearchText.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/text/ByteScan.h"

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
    using namespace bytescan::active;
    if (text.empty() || text.front() == ' ' || text.back() == ' ') {
        return false;
    }
    bytescan::Marks blankBefore = 0;  // the last byte of the block before, where a blank
    size_t at = 0;
    for (; at + Width <= text.size(); at += Width) {
        const char* const block = text.data() + at;
        const bytescan::Marks blanks = equal(block, ' ');
        if ((below(block, 0x20) | equal(block, 0x7F) | (blanks & ((blanks << 1) | blankBefore))) !=
            0) {
            return false;
        }
        blankBefore = blanks >> (Width - 1);
    }
    // The last bytes, fewer than a block, looked at in a block of their own.
    if (at < text.size()) {
        const bytescan::TailBlock tail(text.substr(at));
        const bytescan::Marks blanks = equal(tail.bytes, ' ');
        return ((below(tail.bytes, 0x20) | equal(tail.bytes, 0x7F) |
                 (blanks & ((blanks << 1) | blankBefore))) &
                tail.ofText) == 0;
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
