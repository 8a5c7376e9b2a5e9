// A text from a list, a file name, the settings or the system made safe to show a
// person on a terminal, in a log or in a window: nothing in it can move the cursor,
// clear the screen, set the clipboard or start a line of its own.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// Every byte of a control character (U+0000 to U+001F, U+007F, U+0080 to U+009F), of
// a character that breaks a line or turns its direction (U+2028, U+2029, U+202A to
// U+202E, U+2066 to U+2069) and every byte that is not valid UTF-8 becomes "\xHH",
// two upper-case hex digits; everything else, a backslash too, stays as it is.
std::string shownText(std::string_view text);

// As shownText, but a line feed, where the text's own lines end, stays one.
std::string shownLines(std::string_view text);

}  // namespace kolvane
