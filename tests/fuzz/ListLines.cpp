#include "tests/fuzz/ListLines.h"

namespace kolvane::fuzz {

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
    if (!current.empty()) {
        lines.push_back(current);
    }
    return lines;
}

bool isEntryLine(std::string_view line) {
    if (line.size() >= 31 && line.substr(0, 31) == std::string(31, ' ')) {
        return false;
    }
    if (line.size() >= 2 && line[0] == ' ' && (line[1] == '+' || line[1] == '>')) {
        return false;
    }
    return !(line.empty() || line == " " || line == "   ");
}

}  // namespace kolvane::fuzz
