#include "core/site/WebText.h"

#include <array>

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

// Appends `text` a run of plain bytes at a time, and each other byte as `escape` has it.
template <typename Escape>
void appendEscaped(std::string& out, std::string_view text, const std::array<bool, 256>& plain,
                   Escape escape) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && plain[static_cast<unsigned char>(text[end])]) {
            ++end;
        }
        out.append(text.data() + at, end - at);
        if (end < text.size()) {
            escape(out, static_cast<unsigned char>(text[end]));
            ++end;
        }
        at = end;
    }
}

void appendPercent(std::string& out, unsigned char byte) {
    out += '%';
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0xF];
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    appendEscaped(out, utf8, PlainInJson, [](std::string& text, unsigned char byte) {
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
    appendEscaped(out, utf8, PlainInXml, [](std::string& text, unsigned char byte) {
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
    appendEscaped(out, fileName, PlainInLink, appendPercent);
}

}  // namespace kolvane
