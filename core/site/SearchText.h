// The text of an entry as a field of the search index: one line per entry with fields
// between tabs, so tabs, line ends and other control characters go.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// The words of `text`, whose lines end in line ends, as a field: words are what
// blanks and control characters part, and stand between single blanks.
void appendSearchText(std::string& out, std::string_view text);
// The same written from `at` on, in room of the text's size; returns its end.
char* putSearchText(char* at, std::string_view text);

}  // namespace kolvane
