#include "core/text/ColourCodes.h"

#include <cstring>

#include "core/text/ByteScan.h"

namespace kolvane {
namespace {

constexpr char Avatar = 0x16;  // ^V
constexpr char Repeat = 0x19;  // ^Y
constexpr char Escape = 0x1B;
constexpr char CtrlA = 0x01;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool inRange(char c, int low, int high) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= low && byte <= high;
}

// The bytes an AVATAR command takes after ^V and the command byte at line[at].
size_t avatarArguments(std::string_view line, size_t at) {
    switch (line[at]) {
        case 0x01:
            return 1;  // attribute
        case 0x08:
            return 2;  // row, column
        case 0x0A:
        case 0x0B:
            return 5;  // scroll: lines and the corners
        case 0x0C:
            return 3;  // clear area: attribute, rows, columns
        case 0x0D:
            return 4;  // fill area: attribute, character, rows, columns
        case 0x19:     // repeat a pattern: its length, the pattern, the count
            return at + 1 < line.size() ? 2 + static_cast<unsigned char>(line[at + 1]) : 1;
        default:
            return 0;
    }
}

// The length of the code that starts at line[at]; 0 when none does.
// `before`: the character kept before it (0 at the start).
size_t codeLength(std::string_view line, size_t at, char before, size_t firstText, bool indented) {
    const size_t left = line.size() - at;
    switch (line[at]) {
        case Avatar:
            if (left >= 2 && inRange(line[at + 1], 0x01, 0x1F)) {
                return 2 + avatarArguments(line, at + 1);
            }
            return 1;
        case Repeat:
            return 3;  // the character and its count
        case CtrlA:
            return left >= 2 && inRange(line[at + 1], 0x20, 0x7E) ? 2 : 1;
        case Escape: {
            if (left >= 2 && line[at + 1] == '[') {
                size_t i = at + 2;
                while (i < line.size() && inRange(line[i], 0x20, 0x3F)) {
                    ++i;
                }
                return (i < line.size() && inRange(line[i], 0x40, 0x7E) ? i + 1 : i) - at;
            }
            return left >= 2 && inRange(line[at + 1], 0x40, 0x5F) ? 2 : 1;
        }
        case '@':
            return left >= 4 && line[at + 1] == 'X' && isHexDigit(line[at + 2]) &&
                           isHexDigit(line[at + 3])
                       ? 4
                       : 0;
        case '|': {
            if (left < 3 || !isDigit(line[at + 1]) || !isDigit(line[at + 2]) || isDigit(before) ||
                (indented && at == firstText)) {
                return 0;
            }
            const int colour = (line[at + 1] - '0') * 10 + (line[at + 2] - '0');
            return colour <= 23 ? 3 : 0;
        }
        default:
            return 0;
    }
}

// The bytes of a block that may start a code, for the block scan: besides '@' and '|',
// every control byte, since each control byte a code starts with is one; codeLength()
// tells the others (a tab) from a code.
inline bytescan::Marks mayStartCodes(const char* bytes) {
    static_assert(Avatar < 0x20 && Repeat < 0x20 && CtrlA < 0x20 && Escape < 0x20);
    namespace scan = bytescan::active;
    return scan::below(bytes, 0x20) | scan::equal(bytes, '@') | scan::equal(bytes, '|');
}

bool mayStartCode(char c) {
    return c == Avatar || c == Repeat || c == CtrlA || c == Escape || c == '@' || c == '|';
}

size_t firstTextAt(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
        ++i;
    }
    return i;
}

}  // namespace

// Most lines hold none of the bytes a code starts with: they are looked for a block of
// bytes at a time.
bool hasColourCodes(std::string_view line) {
    namespace scan = bytescan::active;
    const size_t firstText = firstTextAt(line);
    const bool indented = firstText > 0;
    auto anyCode = [&](size_t from, bytescan::Marks marks) {
        for (; marks != 0; marks &= marks - 1) {
            const size_t i = from + bytescan::firstMarked(marks);
            if (codeLength(line, i, i > 0 ? line[i - 1] : '\0', firstText, indented) > 0) {
                return true;
            }
        }
        return false;
    };
    if (line.size() < scan::Width) {
        const bytescan::TailBlock tail(line);
        return anyCode(0, mayStartCodes(tail.bytes) & tail.ofText);
    }
    // A byte of the last block that the one before held is found to start no code again.
    return bytescan::eachBlockOverlapping(line.size(), scan::Width, [&](size_t from) {
        return anyCode(from, mayStartCodes(line.data() + from));
    });
}

namespace {

// The colour the codes of a line have set so far.
struct ColourState {
    int foreground = TextColour::PageOwn;  // 0-15
    int background = TextColour::PageOwn;  // 0-15
    bool bright = false;                   // the bright half for a foreground of 0-7
    bool blink = false;                    // the same for a background

    TextColour colour() const {
        auto half = [](int colour, bool bright) {
            return static_cast<signed char>(bright && colour >= 0 && colour < 8 ? colour + 8
                                                                                : colour);
        };
        return {half(foreground, bright), half(background, blink)};
    }
    void takeAttribute(int attribute) {
        foreground = attribute & 0x0F;
        background = (attribute >> 4) & 0x07;
        bright = false;
        blink = (attribute & 0x80) != 0;
    }
};

// ANSI numbers its eight colours in another order than the attribute byte.
constexpr int AnsiColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int hexValue(char c) {
    return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The parameters of a complete ESC [ ... m: the colours it selects.
void takeAnsiColours(std::string_view parameters, ColourState& state) {
    if (parameters.find_first_not_of("0123456789;") != std::string_view::npos) {
        return;  // a private or unknown form
    }
    // The values of an extended colour (38 or 48, then 5;n or 2;r;g;b), which has no
    // place in the palette.
    constexpr int Extended = -1;
    int skip = 0;
    for (size_t from = 0; from <= parameters.size();) {
        size_t end = parameters.find(';', from);
        end = end == std::string_view::npos ? parameters.size() : end;
        int value = 0;
        for (size_t i = from; i < end && value < 1000; ++i) {
            value = value * 10 + (parameters[i] - '0');
        }
        from = end + 1;
        if (skip == Extended) {
            skip = value == 5 ? 1 : value == 2 ? 3 : 0;
            continue;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        if (value == 0) {
            state = {};
        } else if (value == 1) {
            state.bright = true;
        } else if (value == 2 || value == 22) {
            state.bright = false;
        } else if (value == 5 || value == 6) {
            state.blink = true;
        } else if (value == 25) {
            state.blink = false;
        } else if (value >= 30 && value <= 37) {
            state.foreground = AnsiColours[value - 30];
        } else if (value == 39) {
            state.foreground = TextColour::PageOwn;
        } else if (value >= 40 && value <= 47) {
            state.background = AnsiColours[value - 40];
        } else if (value == 49) {
            state.background = TextColour::PageOwn;
        } else if (value >= 90 && value <= 97) {
            state.foreground = AnsiColours[value - 90] + 8;
        } else if (value >= 100 && value <= 107) {
            state.background = AnsiColours[value - 100] + 8;
        } else if (value == 38 || value == 48) {
            skip = Extended;
        }
    }
}

// The letters and digits after ^A that select a colour.
void takeCtrlAColour(char c, ColourState& state) {
    constexpr std::string_view Foregrounds = "kbgcrmyw";  // in the attribute's order
    const char letter = static_cast<char>(c | 0x20);
    if (const size_t at = Foregrounds.find(letter); at != std::string_view::npos) {
        state.foreground = static_cast<int>(at);
    } else if (c >= '0' && c <= '7') {
        state.background = AnsiColours[c - '0'];
    } else if (letter == 'h') {
        state.bright = true;
    } else if (letter == 'i') {
        state.blink = true;
    } else if (letter == 'n') {
        state = {};
    }
}

// What the code `code`, as codeLength found it, does to the colour; a code cut short
// by the line's end does nothing.
void takeColour(std::string_view code, ColourState& state) {
    switch (code[0]) {
        case Avatar:
            if (code.size() == 3 && code[1] == 0x01) {
                state.takeAttribute(static_cast<unsigned char>(code[2]));
            } else if (code.size() == 2 && code[1] == 0x02) {
                state.blink = true;
            }
            return;
        case CtrlA:
            if (code.size() == 2) {
                takeCtrlAColour(code[1], state);
            }
            return;
        case Escape:
            if (code.size() >= 3 && code[1] == '[' && code.back() == 'm') {
                takeAnsiColours(code.substr(2, code.size() - 3), state);
            }
            return;
        case '@':
            state.takeAttribute(hexValue(code[2]) << 4 | hexValue(code[3]));
            return;
        case '|': {
            const int colour = (code[1] - '0') * 10 + (code[2] - '0');
            if (colour < 16) {
                state.foreground = colour;
                state.bright = false;
            } else {
                state.background = colour - 16;
                state.blink = false;
            }
            return;
        }
        default:
            return;
    }
}

// From `at` on the text is in `colour`: a later code at the same place overrides an
// earlier one, and a mark that changes nothing is left out.
void markColour(std::vector<ColourMark>& marks, size_t at, TextColour colour) {
    if (!marks.empty() && marks.back().at == at) {
        marks.pop_back();
    }
    const TextColour before = marks.empty() ? TextColour{} : marks.back().colour;
    if (colour != before) {
        marks.push_back({at, colour});
    }
}

bool dropCodes(std::string& line, std::vector<ColourMark>* marks) {
    if (!hasColourCodes(line)) {
        return false;
    }
    const size_t firstText = firstTextAt(line);
    const bool indented = firstText > 0;
    ColourState state;
    size_t kept = 0;
    size_t i = 0;
    while (i < line.size()) {
        // A digit before a bar is one of the text, not of a code left out.
        const size_t length =
            mayStartCode(line[i])
                ? codeLength(line, i, kept > 0 ? line[kept - 1] : '\0', firstText, indented)
                : 0;
        if (length == 0) {
            line[kept++] = line[i++];
            continue;
        }
        if (marks != nullptr) {
            takeColour(std::string_view(line).substr(i, length), state);
            markColour(*marks, kept, state.colour());
        }
        i += length;
    }
    line.resize(kept);
    if (marks != nullptr && !marks->empty() && marks->back().at == kept) {
        marks->pop_back();  // nothing stands in it
    }
    return true;
}

}  // namespace

bool dropColourCodes(std::string& line) {
    return dropCodes(line, nullptr);
}

bool dropColourCodes(std::string& line, std::vector<ColourMark>& marks) {
    marks.clear();
    return dropCodes(line, &marks);
}

}  // namespace kolvane
