#include "core/site/SearchText.h"

#include <array>
#include <cstdint>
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

// `count` bytes of `text`, looked at in `block` (the same bytes, and after them filler
// that no scan marks): as they stand where they are words between single blanks
// already, as nearly every text of a list is; else a byte at a time.
inline char* putWordsOfBlock(char* at, const char* block, const char* text, size_t count,
                             bool& afterBlank) {
    using namespace bytescan::active;
    const auto ofText = static_cast<bytescan::Marks>((uint64_t{1} << count) - 1);
    const bytescan::Marks blanks = equal(block, ' ') & ofText;
    const bytescan::Marks blankBefore = (blanks << 1) | (afterBlank ? 1 : 0);
    if (((below(block, 0x20) | equal(block, 0x7F) | (blanks & blankBefore)) & ofText) != 0) {
        for (size_t i = 0; i < count; ++i) {
            at = putWordByte(at, text[i], afterBlank);
        }
        return at;
    }
    std::memcpy(at, text, count);
    afterBlank = ((blanks >> (count - 1)) & 1) != 0;
    return at + count;
}

}  // namespace

// A block at a time, the last bytes in a block of their own.
char* putSearchText(char* at, std::string_view text) {
    using bytescan::active::Width;
    char* const field = at;
    bool afterBlank = true;  // none goes before the first word
    size_t from = 0;
    for (; from + Width <= text.size(); from += Width) {
        const char* const block = text.data() + from;
        at = putWordsOfBlock(at, block, block, Width, afterBlank);
    }
    if (from < text.size()) {
        const std::string_view rest = text.substr(from);
        const bytescan::TailBlock tail(rest);
        at = putWordsOfBlock(at, tail.bytes, rest.data(), rest.size(), afterBlank);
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
