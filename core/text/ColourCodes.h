// The colour and cursor codes that boards put into their lists for the terminal
// (AVATAR, ANSI, @X, pipe and Ctrl-A codes), left out of a line's bytes so that the
// lenient reading sees only the text a caller would have read on the screen.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// Leaves out every code in `line`; false when it held none. The codes are ASCII, so
// the rest keeps its bytes in any list encoding. Taken as codes:
//  - AVATAR: ^V and its command with the command's argument bytes (^V^A attribute,
//    ^V^H row column, ...), and ^Y character count (a repeat, not shown);
//  - ANSI: ESC [ parameters and final letter (any CSI sequence), ESC and one letter;
//  - @X and two hex digits;
//  - ^A and the character after it;
//  - | and two digits from 00 to 23 (the colours), unless a digit stands right
//    before it, or the bar is the first thing on a line that starts with blanks: there
//    it opens a continuation ("| 12 levels", "|12 levels").
bool dropColourCodes(std::string& line);

// Whether `line` holds a code dropColourCodes leaves out, for callers that keep the
// line as it is otherwise.
bool hasColourCodes(std::string_view line);

}  // namespace kolvane
