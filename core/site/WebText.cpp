#include "core/site/WebText.h"

namespace kolvane {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += HexDigits[byte >> 4];
                    out += HexDigits[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void appendXmlText(std::string& out, std::string_view utf8) {
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
                    out += ' ';
                } else {
                    out += c;
                }
        }
    }
}

std::string fileLink(std::string_view virtualPath, std::string_view fileName) {
    std::string link(virtualPath);
    for (char c : fileName) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '#' || c == '?' || c == ':' || c == '/' || c == '\\' || byte <= 0x20 ||
            byte == 0x7F) {
            link += '%';
            link += HexDigits[byte >> 4];
            link += HexDigits[byte & 0xF];
        } else {
            link += c;
        }
    }
    return link;
}

}  // namespace kolvane
