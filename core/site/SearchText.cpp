#include "core/site/SearchText.h"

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

// One byte of the words: a blank (a control character, a line end among them, stands
// for one) only after a word. Without branches.
char* putWordByte(char* at, char c, bool& afterBlank) {
    const bool blank = SearchBlanks[static_cast<unsigned char>(c)];
    *at = blank ? ' ' : c;
    at += blank && afterBlank ? 0 : 1;
    afterBlank = blank;
    return at;
}

}  // namespace

// A block at a time while it is words between single blanks already, as nearly every
// text of a list is; else a byte at a time.
char* putSearchText(char* at, std::string_view text) {
    using namespace bytescan::active;
    char* const field = at;
    bool afterBlank = true;  // none goes before the first word
    size_t from = 0;
    for (; from + Width <= text.size(); from += Width) {
        const char* const block = text.data() + from;
        const bytescan::Marks blanks = equal(block, ' ');
        const bytescan::Marks blankBefore = (blanks << 1) | (afterBlank ? 1 : 0);
        if ((below(block, 0x20) | equal(block, 0x7F) | (blanks & blankBefore)) == 0) {
            std::memcpy(at, block, Width);
            at += Width;
            afterBlank = (blanks >> (Width - 1)) != 0;
            continue;
        }
        for (size_t i = 0; i < Width; ++i) {
            at = putWordByte(at, block[i], afterBlank);
        }
    }
    // The last bytes, fewer than a block, looked at in a block of their own.
    if (from < text.size()) {
        const std::string_view rest = text.substr(from);
        const bytescan::TailBlock tail(rest);
        const bytescan::Marks blanks = equal(tail.bytes, ' ') & tail.ofText;
        const bytescan::Marks blankBefore = (blanks << 1) | (afterBlank ? 1 : 0);
        if (((below(tail.bytes, 0x20) | equal(tail.bytes, 0x7F) | (blanks & blankBefore)) &
             tail.ofText) == 0) {
            std::memcpy(at, rest.data(), rest.size());
            at += rest.size();
            afterBlank = (blanks >> (rest.size() - 1)) != 0;
        } else {
            for (const char c : rest) {
                at = putWordByte(at, c, afterBlank);
            }
        }
    }
    if (at != field && afterBlank) {
        --at;  // the blank after the last word
    }
    return at;
}

void appendSearchText(std::string& out, std::string_view text) {
    const size_t start = out.size();
    out.resize(start + text.size());
    out.resize(static_cast<size_t>(putSearchText(out.data() + start, text) - out.data()));
}

}  // namespace kolvane
