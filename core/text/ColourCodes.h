// The colour and cursor codes that boards put into their lists for the terminal
// (AVATAR, ANSI, @X, pipe and Ctrl-A codes), left out of a line's bytes so that the
// lenient reading sees only the text a caller would have read on the screen, and the
// colours they give that text.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// A colour of the terminal's 16-colour palette, in the order of its attribute byte
// (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8-15
// their bright forms), or none: the page's own.
struct TextColour {
    static constexpr signed char PageOwn = -1;
    signed char foreground = PageOwn;
    signed char background = PageOwn;

    bool isPageOwn() const { return foreground == PageOwn && background == PageOwn; }
    bool operator==(const TextColour&) const = default;
};

// From `at` (a place in the line without its codes) on, the text is in `colour`.
struct ColourMark {
    size_t at = 0;
    TextColour colour;
    bool operator==(const ColourMark&) const = default;
};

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

// The same, and `marks` told where the colour the codes set changes, in order; each
// line starts in the page's own colours. Bright and blinking take the bright half of
// the palette, for the foreground and the background.
bool dropColourCodes(std::string& line, std::vector<ColourMark>& marks);

// Whether `line` holds a code dropColourCodes leaves out, for callers that keep the
// line as it is otherwise.
bool hasColourCodes(std::string_view line);

// Hands `run` the part of a line from `from` on, `length` long, in runs of one colour
// as `marks` give them: run(place in the part, length, colour), in order.
template <typename Run>
void forColourRuns(std::span<const ColourMark> marks, size_t from, size_t length, Run&& run) {
    size_t next = 0;
    TextColour colour;
    for (; next < marks.size() && marks[next].at <= from; ++next) {
        colour = marks[next].colour;
    }
    const size_t end = from + length;
    for (size_t at = from; at < end;) {
        const size_t until = next < marks.size() ? std::min(marks[next].at, end) : end;
        if (until > at) {
            run(at - from, until - at, colour);
            at = until;
        }
        if (next < marks.size() && marks[next].at <= at) {
            colour = marks[next++].colour;
        }
    }
}

}  // namespace kolvane
