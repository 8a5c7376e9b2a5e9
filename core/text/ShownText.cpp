/*
 * Copies a text while replacing the bytes of hidden characters and of invalid UTF-8 with visible
 * hex escapes; both public functions share one loop and differ only in whether a line feed is
 * kept.
 */
#include "core/text/ShownText.h"

#include "core/text/TextCodec.h"

namespace kolvane {
namespace {

bool isHidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void appendEscaped(std::string& out, unsigned char byte) {
    constexpr const char* Digits = "0123456789ABCDEF";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
}

std::string shown(std::string_view text, bool keepLineFeeds) {
    std::string out;
    out.reserve(text.size());
    auto s = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        size_t length = utf8SequenceLength(s + i, text.size() - i, c);
        if (length == 0) {
            // Only one byte is escaped before trying again, so text after a broken sequence
            // survives: C3 followed by "(" gives "\xC3(".
            appendEscaped(out, s[i]);
            ++i;
            continue;
        }
        if (isHidden(c) && !(keepLineFeeds && c == '\n')) {
            // A hidden character is escaped byte by byte, not as a code point: U+2028 becomes
            // "\xE2\x80\xA8".
            for (size_t k = 0; k < length; ++k) {
                appendEscaped(out, s[i + k]);
            }
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string shownText(std::string_view text) {
    return shown(text, false);
}

std::string shownLines(std::string_view text) {
    return shown(text, true);
}

}  // namespace kolvane
