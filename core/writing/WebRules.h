// The rules of web text that the pages and the site's other files share: which bytes
// of a file name a link target percent-encodes, the entities of markup, and the
// anchor of an entry on its area's page.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// Where a link target stands. Markup: the HREF of a page, where a blank or control
// character stays as the list has it; a browser takes off the padding of the name
// column around the name and encodes the rest itself, so the page links the file.
// Data: files.json and the feed, read by programs that want a valid URL, where they
// are percent-encoded too.
enum class LinkForm { Markup, Data };

// Whether a byte of a file name is percent-encoded in its link target: % # ? would
// end the path, : / \ could make the name a scheme, another host or a folder above.
constexpr bool percentEncodedInLink(unsigned char byte, LinkForm form) {
    switch (byte) {
        case '%':
        case '#':
        case '?':
        case ':':
        case '/':
        case '\\':
            return true;
    }
    return form == LinkForm::Data && (byte <= ' ' || byte == 0x7F);
}

// "%XX" from `at` on; returns its end.
inline char* putPercentCode(char* at, unsigned char byte) {
    constexpr char Hex[] = "0123456789ABCDEF";
    *at++ = '%';
    *at++ = Hex[byte >> 4];
    *at++ = Hex[byte & 0xF];
    return at;
}

// What markup writes for & < > "; empty for every other character.
constexpr std::string_view markupEntity(char32_t c) {
    switch (c) {
        case U'&':
            return "&amp;";
        case U'<':
            return "&lt;";
        case U'>':
            return "&gt;";
        case U'"':
            return "&quot;";
    }
    return {};
}

// An area page names entry N by the anchor " N "; a link to it ends in this fragment,
// the anchor percent-encoded.
inline std::string entryFragment(long long number) {
    return "#%20" + std::to_string(number) + "%20";
}

}  // namespace kolvane
