/*
 * Splits raw bytes into lines by two rules, one for settings files and one for lists, puts both
 * results through one shared length cut, and tells entry lines from the other lines of a list.
 */
#include "tests/fuzz/ListLines.h"

namespace kolvane::fuzz {

namespace {

constexpr size_t LongestLine = 64 * 1024;

std::vector<std::string> cutLongLines(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        if (line.size() > LongestLine) {
            // line[length] is the first byte dropped. While it is a continuation byte, the cut
            // moves back, three steps at most, as a UTF-8 sequence has up to four bytes. A
            // two-byte character at 65535 and 65536 leaves 65535 bytes.
            size_t length = LongestLine;
            for (int back = 0;
                 back < 3 && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80; ++back) {
                --length;
            }
            line.resize(length);
        }
    }
    return lines;
}

}  // namespace

std::vector<std::string> splitSettingsLines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == bytes.npos ? bytes.size() : end + 1);
        while (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
    }
    return cutLongLines(std::move(lines));
}

std::vector<std::string> splitLines(std::string_view bytes, bool stopAtCtrlZ) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (stopAtCtrlZ && c == 26) {
            break;
        }
        if (c == '\n' || c == '\r') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            continue;
        }
        current.push_back(c);
    }
    // Text that ends in a line end leaves nothing pending, so no empty line follows it.
    if (!current.empty()) {
        lines.push_back(current);
    }
    return cutLongLines(std::move(lines));
}

bool isEntryLine(std::string_view line) {
    if (line.size() >= 31 && line.substr(0, 31) == std::string(31, ' ')) {
        return false;
    }
    if (line.size() >= 2 && line[0] == ' ' && (line[1] == '+' || line[1] == '>')) {
        return false;
    }
    // Exactly none, one or three blanks make a blank line; a line of two blanks is an entry.
    return !(line.empty() || line == " " || line == "   ");
}

}  // namespace kolvane::fuzz
