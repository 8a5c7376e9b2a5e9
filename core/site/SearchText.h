// The text of an entry as a field of the search index: one line per entry with fields
// between tabs, so tabs, line ends and other control characters go.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// The words of `text`, whose lines end in line ends: words are what blanks and
// control characters part, and stand between single blanks. A blank goes before the
// first word unless `out` is empty or ends with a tab.
void appendSearchText(std::string& out, std::string_view text);

}  // namespace kolvane
