#include "core/lists/ListLines.h"

#include <algorithm>

namespace kolvane {
namespace {

template <typename Char>
bool isBlank(Char c) {
    return c == Char(' ') || c == Char('\t');
}

template <typename Char>
bool allSpaces(ListText<Char> text) {
    return std::all_of(text.begin(), text.end(), [](Char c) { return c == Char(' '); });
}

template <typename Char>
ListText<Char> skipBlanks(ListText<Char> text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

template <typename Char>
size_t wordLength(ListText<Char> text) {
    size_t i = 0;
    while (i < text.size() && !isBlank(text[i])) {
        ++i;
    }
    return i;
}

template <typename Char>
bool hasDigit(ListText<Char> text) {
    return std::any_of(text.begin(), text.end(),
                       [](Char c) { return c >= Char('0') && c <= Char('9'); });
}

template <typename Char>
bool isRuleCharacter(Char c) {
    const auto code = static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    return code == U'-' || code == U'=' || code == U'_' || code == U'*' || code == U'~' ||
           (code >= 0x2500 && code <= 0x257F);
}

// A line made only of rule characters (and blanks between them).
template <typename Char>
bool isRule(ListText<Char> line) {
    return std::all_of(line.begin(), line.end(),
                       [](Char c) { return isBlank(c) || isRuleCharacter(c); });
}

// The download counter at the start of `text`, with the blanks after it; 0 when there
// is none. Lists write it "[n]", or in braces padded to a width, "{  0}".
template <typename Char>
size_t counterLength(ListText<Char> text) {
    if (text.size() < 3 || (text[0] != Char('[') && text[0] != Char('{'))) {
        return 0;
    }
    const bool braces = text[0] == Char('{');
    size_t i = 1;
    while (braces && i < text.size() && text[i] == Char(' ')) {
        ++i;
    }
    const size_t digits = i;
    while (i < text.size() && text[i] >= Char('0') && text[i] <= Char('9')) {
        ++i;
    }
    if (i == digits || i >= text.size() || text[i] != Char(braces ? '}' : ']')) {
        return 0;
    }
    return text.size() - skipBlanks(text.substr(i + 1)).size();
}

template <typename Char>
ListText<Char> withoutCounter(ListText<Char> text, bool& counter) {
    const ListText<Char> start = skipBlanks(text);
    const size_t length = counterLength(start);
    counter = length > 0;
    return counter ? start.substr(length) : text;
}

// Size and date in their columns, as the exact reading cuts them; false when the line
// does not hold them there.
template <typename Char>
bool cutDetailColumns(ListText<Char> line, size_t nameEnd, size_t d, LenientEntry<Char>& entry) {
    const size_t sizeStart = d - 18;  // column of the size field
    if (nameEnd + 1 > sizeStart || line.size() < d - 11 ||
        !allSpaces(line.substr(nameEnd, sizeStart - 1 - nameEnd))) {
        return false;
    }
    entry.sizeField = columnField(line, sizeStart, 7);
    entry.dateField = columnField(line, d - 10, 9);
    if (!hasDigit(entry.sizeField) || !hasDigit(entry.dateField)) {
        return false;
    }
    bool counter = false;
    entry.description = withoutCounter(columnField(line, d + 1, ListText<Char>::npos), counter);
    entry.counter = counter;
    return true;
}

// A number of bytes as lists write it: digits, maybe grouped or with a fraction, and
// maybe a unit ("539K", "1.2M", "1,457,664").
template <typename Char>
bool isSizeWord(ListText<Char> word) {
    if (word.empty() || word[0] < Char('0') || word[0] > Char('9')) {
        return false;
    }
    const char32_t last = static_cast<char32_t>(word.back());
    if (last == U'K' || last == U'k' || last == U'M' || last == U'm' || last == U'G' ||
        last == U'g' || last == U'B' || last == U'b') {
        word.remove_suffix(1);
    }
    return std::all_of(word.begin(), word.end(), [](Char c) {
        return (c >= Char('0') && c <= Char('9')) || c == Char('.') || c == Char(',');
    });
}

// Size and date as the words after the name; false when they are not there.
template <typename Char>
bool cutDetailWords(ListText<Char> rest, LenientEntry<Char>& entry) {
    rest = skipBlanks(rest);
    const size_t sizeLength = wordLength(rest);
    if (!isSizeWord(rest.substr(0, sizeLength))) {
        return false;
    }
    entry.sizeField = rest.substr(0, sizeLength);
    rest = skipBlanks(rest.substr(sizeLength));
    const size_t dateLength = wordLength(rest);
    entry.dateField = rest.substr(0, dateLength);
    if (!hasDigit(entry.dateField)) {
        return false;
    }
    entry.description = skipBlanks(rest.substr(dateLength));
    return true;
}

// The entry of a line that starts with its name; false when the line is no entry.
template <typename Char>
bool cutEntry(ListText<Char> line, std::optional<ListFormat> format, LenientEntry<Char>& entry) {
    size_t nameEnd = 0;  // where the rest of the line starts
    bool quoted = false;
    // Quotes around nothing but blanks hold no name; the first word is the name then.
    if (line[0] == Char('"')) {
        if (const size_t close = line.find(Char('"'), 1);
            close != ListText<Char>::npos && !skipBlanks(line.substr(1, close - 1)).empty()) {
            entry.name = line.substr(1, close - 1);
            nameEnd = close + 1;
            quoted = true;
        }
    }
    if (!quoted) {
        nameEnd = wordLength(line);
        entry.name = line.substr(0, nameEnd);
    }
    const size_t d = static_cast<size_t>(descriptionColumn(format));
    if (d == 0) {
        entry.description = line;
        return true;
    }
    ListText<Char> rest = line.substr(nameEnd);
    bool inColumns = !quoted && nameEnd <= NameColumns;
    if (d <= 30) {
        // Normal: the description from its column, unless it starts in the name's.
        inColumns = inColumns && allSpaces(columnField(line, nameEnd + 1, NameColumns - nameEnd));
        bool counter = false;
        entry.description = withoutCounter(
            inColumns ? columnField(line, d + 1, ListText<Char>::npos) : rest, counter);
        if (!inColumns && !counter) {
            entry.description = skipBlanks(entry.description);
        }
        entry.counter = counter;
        entry.pastNameColumns = !inColumns;
        return true;
    }
    if (inColumns && cutDetailColumns(line, nameEnd, d, entry)) {
        return true;
    }
    entry.pastNameColumns = true;
    bool counter = false;
    rest = withoutCounter(rest, counter);
    entry.counter = counter;
    return cutDetailWords(rest, entry);
}

}  // namespace

template <typename Char>
ClassifiedLine<Char> classifyLine(ListText<Char> line) {
    if (line.size() >= 32 && line[31] == Char('|') && allSpaces(line.substr(0, 31))) {
        return {LineKind::Continuation, line.substr(32)};
    }
    if (line.size() >= 31 && allSpaces(line.substr(0, 31))) {
        return {LineKind::Continuation, line.substr(31)};
    }
    if (line.size() >= 2 && line[0] == Char(' ') &&
        (line[1] == Char('+') || line[1] == Char('>'))) {
        return {LineKind::Continuation, line.substr(2)};
    }
    if (line.empty() || (line.size() == 1 && line[0] == Char(' ')) ||
        (line.size() == 3 && allSpaces(line))) {
        return {LineKind::Blank, {}};
    }
    return {LineKind::Entry, {}};
}

template <typename Char>
LenientLine<Char> readLenientLine(ListText<Char> line, std::optional<ListFormat> format,
                                  bool afterEntry) {
    const ClassifiedLine<Char> exact = classifyLine(line);
    if (exact.kind == LineKind::Continuation) {
        // Before the first entry it is the area's text, written as today.
        return {afterEntry ? LineKind::Continuation : LineKind::Text, exact.carried, {}};
    }
    if (exact.kind == LineKind::Blank) {
        return {LineKind::Blank, {}, {}};
    }
    if (isBlank(line[0])) {
        if (!afterEntry) {
            return {LineKind::Text, line, {}};
        }
        ListText<Char> text = skipBlanks(line);
        if (!text.empty() &&
            (text[0] == Char('|') || text[0] == Char('+') || text[0] == Char('>'))) {
            text.remove_prefix(1);
        }
        return {LineKind::Continuation, text, {}};
    }
    if (line[0] == Char('-') || isRule(line)) {
        return {LineKind::Text, line, {}};
    }
    LenientLine<Char> read{LineKind::Entry, {}, {}};
    if (!cutEntry(line, format, read.entry)) {
        return {LineKind::Text, line, {}};
    }
    return read;
}

template ClassifiedLine<char> classifyLine(ListText<char>);
template ClassifiedLine<char32_t> classifyLine(ListText<char32_t>);
template LenientLine<char> readLenientLine(ListText<char>, std::optional<ListFormat>, bool);
template LenientLine<char32_t> readLenientLine(ListText<char32_t>, std::optional<ListFormat>, bool);

}  // namespace kolvane
