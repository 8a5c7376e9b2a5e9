#include "core/site/WebText.h"

#include <array>

#include "core/site/ByteScan.h"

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
constexpr auto PlainInXml = [] {
    auto plain = plainBytes("&<>\"");
    plain[0x7F] = true;
    plain['\n'] = plain['\t'] = true;
    return plain;
}();
constexpr auto PlainInLink = plainBytes("%#?:/\\ ");

// Where the run of plain bytes from `at` on ends.
size_t plainEnd(std::string_view text, size_t at, const std::array<bool, 256>& plain) {
    while (at < text.size() && plain[static_cast<unsigned char>(text[at])]) {
        ++at;
    }
    return at;
}

// As plainEnd() for JSON, eight bytes at a time: a run makes files.json text of every
// description.
size_t plainJsonEnd(std::string_view text, size_t at) {
    using namespace bytescan;
    for (; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t)) {
        const uint64_t word = wordAt(text, at);
        if (const uint64_t special = below(word, 0x20) | equal(word, '"') | equal(word, '\\')) {
            return at + firstMarked(special);
        }
    }
    return plainEnd(text, at, PlainInJson);
}

// Appends `text` a run of plain bytes at a time, as `end` finds them, and each other
// byte as `escape` has it.
template <typename End, typename Escape>
void appendEscaped(std::string& out, std::string_view text, End end, Escape escape) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t plain = end(text, at);
        out.append(text.data() + at, plain - at);
        at = plain;
        if (at < text.size()) {
            escape(out, static_cast<unsigned char>(text[at]));
            ++at;
        }
    }
}

template <const std::array<bool, 256>& Plain>
size_t tableEnd(std::string_view text, size_t at) {
    return plainEnd(text, at, Plain);
}

void appendPercent(std::string& out, unsigned char byte) {
    out += '%';
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0xF];
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    appendEscaped(out, utf8, plainJsonEnd, [](std::string& text, unsigned char byte) {
        switch (byte) {
            case '"':
                text += "\\\"";
                return;
            case '\\':
                text += "\\\\";
                return;
            case '\n':
                text += "\\n";
                return;
            case '\r':
                text += "\\r";
                return;
            case '\t':
                text += "\\t";
                return;
        }
        text += "\\u00";
        text += HexDigits[byte >> 4];
        text += HexDigits[byte & 0xF];
    });
    out += '"';
}

void appendXmlText(std::string& out, std::string_view utf8) {
    appendEscaped(out, utf8, tableEnd<PlainInXml>, [](std::string& text, unsigned char byte) {
        switch (byte) {
            case '&':
                text += "&amp;";
                return;
            case '<':
                text += "&lt;";
                return;
            case '>':
                text += "&gt;";
                return;
            case '"':
                text += "&quot;";
                return;
        }
        // XML 1.0 allows no other control characters.
        text += ' ';
    });
}

std::string fileLink(std::string_view virtualPath, std::string_view fileName) {
    std::string link(virtualPath);
    appendFileName(link, fileName);
    return link;
}

void appendFileName(std::string& out, std::string_view fileName) {
    appendEscaped(out, fileName, tableEnd<PlainInLink>, appendPercent);
}

}  // namespace kolvane
