#include "core/site/WebText.h"

#include <array>
#include <cstring>

#include "core/text/ByteScan.h"
#include "core/text/TextCodec.h"
#include "core/writing/WebRules.h"

namespace kolvane {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Bytes that each text kind writes as they are; all bytes of UTF-8 beyond ASCII are.
constexpr std::array<bool, 256> plainBytes(std::string_view special) {
    std::array<bool, 256> plain{};
    for (size_t byte = 0x20; byte < plain.size(); ++byte) {
        plain[byte] = byte != 0x7F;
    }
    for (char c : special) {
        plain[static_cast<unsigned char>(c)] = false;
    }
    return plain;
}

constexpr auto PlainInJson = [] {
    auto plain = plainBytes("\"\\");
    plain[0x7F] = true;
    return plain;
}();
// Bytes beyond ASCII are looked at a character at a time.
constexpr auto PlainInXml = [] {
    auto plain = plainBytes("&<>\"");
    plain[0x7F] = true;
    plain['\n'] = plain['\t'] = true;
    for (size_t byte = 0x80; byte < plain.size(); ++byte) {
        plain[byte] = false;
    }
    return plain;
}();
constexpr auto PlainInLink = [] {
    std::array<bool, 256> plain{};
    for (size_t byte = 0; byte < plain.size(); ++byte) {
        plain[byte] = !percentEncodedInLink(static_cast<unsigned char>(byte), LinkForm::Data);
    }
    return plain;
}();

// Where the run of plain bytes from `at` on ends.
size_t plainEnd(std::string_view text, size_t at, const std::array<bool, 256>& plain) {
    while (at < text.size() && plain[static_cast<unsigned char>(text[at])]) {
        ++at;
    }
    return at;
}

char* put(char* at, std::string_view bytes) {
    std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
}

char* putJsonEscape(char* at, unsigned char byte) {
    switch (byte) {
        case '"':
            return put(at, "\\\"");
        case '\\':
            return put(at, "\\\\");
        case '\n':
            return put(at, "\\n");
        case '\r':
            return put(at, "\\r");
        case '\t':
            return put(at, "\\t");
    }
    at = put(at, "\\u00");
    *at++ = HexDigits[byte >> 4];
    *at++ = HexDigits[byte & 0xF];
    return at;
}

// Appends `text` a run of plain bytes at a time, and each other byte as `escape` has it.
template <typename Escape>
void appendEscaped(std::string& out, std::string_view text, const std::array<bool, 256>& plainBytes,
                   Escape escape) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t plain = plainEnd(text, at, plainBytes);
        out.append(text.data() + at, plain - at);
        at = plain;
        if (at < text.size()) {
            escape(out, static_cast<unsigned char>(text[at]));
            ++at;
        }
    }
}

// The character at the start of `utf8`, a byte beyond ASCII, as XML 1.0 allows it:
// as it is, or U+FFFD for U+FFFE, U+FFFF and bytes that are not UTF-8. Returns the
// bytes it took.
size_t appendXmlCharacter(std::string& out, std::string_view utf8) {
    char32_t character = 0;
    const size_t length = utf8SequenceLength(reinterpret_cast<const unsigned char*>(utf8.data()),
                                             utf8.size(), character);
    if (length == 0 || character == 0xFFFE || character == 0xFFFF) {
        out += "\xEF\xBF\xBD";
        return length == 0 ? 1 : length;
    }
    out.append(utf8.substr(0, length));
    return length;
}

void appendPercent(std::string& out, unsigned char byte) {
    char code[3];
    out.append(code, putPercentCode(code, byte));
}

}  // namespace

// Eight bytes at a time where none is escaped: a run makes files.json text of every
// description.
char* putJsonString(char* at, std::string_view utf8) {
    using namespace bytescan::active;
    *at++ = '"';
    size_t from = 0;
    while (from + Width <= utf8.size()) {
        // The whole block goes over, whatever an escape writes after it: the room
        // allows it.
        const char* const block = utf8.data() + from;
        std::memcpy(at, block, Width);
        const bytescan::Marks special = below(block, 0x20) | equalAny(block, "\"\\");
        if (special == 0) {
            at += Width;
            from += Width;
            continue;
        }
        const size_t plain = bytescan::firstMarked(special);
        at = putJsonEscape(at + plain, static_cast<unsigned char>(block[plain]));
        from += plain + 1;
    }
    // The last bytes, fewer than a block, looked at in a block of their own.
    if (from < utf8.size()) {
        const bytescan::TailBlock tail(utf8.substr(from));
        const bytescan::Marks special =
            (below(tail.bytes, 0x20) | equalAny(tail.bytes, "\"\\")) & tail.ofText;
        if (special == 0) {
            at = put(at, utf8.substr(from));
        } else {
            for (const char c : utf8.substr(from)) {
                const auto byte = static_cast<unsigned char>(c);
                at = PlainInJson[byte] ? put(at, std::string_view(&c, 1)) : putJsonEscape(at, byte);
            }
        }
    }
    *at++ = '"';
    return at;
}

void appendJsonString(std::string& out, std::string_view utf8) {
    const size_t start = out.size();
    out.resize(start + jsonStringRoom(utf8.size()));
    out.resize(static_cast<size_t>(putJsonString(out.data() + start, utf8) - out.data()));
}

void appendXmlText(std::string& out, std::string_view utf8) {
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t plain = plainEnd(utf8, at, PlainInXml);
        out.append(utf8.data() + at, plain - at);
        at = plain;
        if (at == utf8.size()) {
            return;
        }
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte >= 0x80) {
            at += appendXmlCharacter(out, utf8.substr(at));
            continue;
        }
        ++at;
        const std::string_view entity = markupEntity(byte);
        // XML 1.0 allows no other control characters.
        out += entity.empty() ? std::string_view(" ") : entity;
    }
}

std::string fileLink(std::string_view virtualPath, std::string_view fileName) {
    std::string link(virtualPath);
    appendFileName(link, fileName);
    return link;
}

void appendFileName(std::string& out, std::string_view fileName) {
    appendEscaped(out, fileName, PlainInLink, appendPercent);
}

}  // namespace kolvane
