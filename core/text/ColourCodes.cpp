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

// The bytes mayStartCode() takes, for the block scan.
constexpr char CodeStartBytes[] = {Avatar, Repeat, CtrlA, Escape, '@', '|'};
constexpr std::string_view CodeStarts(CodeStartBytes, sizeof CodeStartBytes);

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
    size_t from = 0;
    for (; from + scan::Width <= line.size(); from += scan::Width) {
        if (anyCode(from, scan::equalAny(line.data() + from, CodeStarts))) {
            return true;
        }
    }
    const bytescan::TailBlock tail(line.substr(from));
    return anyCode(from, scan::equalAny(tail.bytes, CodeStarts) & tail.ofText);
}

bool dropColourCodes(std::string& line) {
    if (!hasColourCodes(line)) {
        return false;
    }
    const size_t firstText = firstTextAt(line);
    const bool indented = firstText > 0;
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
        } else {
            i += length;
        }
    }
    line.resize(kept);
    return true;
}

}  // namespace kolvane
