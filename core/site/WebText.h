// Text of the lists and the area base as JSON strings, XML text and links, for the
// files the site offers beside its pages. Input is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// A JSON string, quotes included: " \ and control characters escaped.
void appendJsonString(std::string& out, std::string_view utf8);
// The most bytes the JSON string of a text of `size` bytes takes.
constexpr size_t jsonStringRoom(size_t size) {
    return 6 * size + 2;
}
// The JSON string written from `at` on, in room made for it; returns its end.
char* putJsonString(char* at, std::string_view utf8);

// XML character data or an attribute value: & < > " escaped; what XML 1.0 does not
// allow replaced: control characters by blanks, U+FFFE, U+FFFF and bytes that are
// not UTF-8 by U+FFFD.
void appendXmlText(std::string& out, std::string_view utf8);

// The link of a listed file: `virtualPath` as stored, then the file name with % # ?
// : / \ and blanks percent-encoded, so that the name reaches the server whole and
// names no other place, as on the area pages.
std::string fileLink(std::string_view virtualPath, std::string_view fileName);
// The file name part of it.
void appendFileName(std::string& out, std::string_view fileName);

}  // namespace kolvane
