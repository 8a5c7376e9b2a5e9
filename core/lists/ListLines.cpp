#include "core/lists/ListLines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/lists/ListDate.h"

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
bool allDigits(ListText<Char> text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](Char c) { return c >= Char('0') && c <= Char('9'); });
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

// A size or date field holds one word, with blanks at most around it.
template <typename Char>
bool oneWord(ListText<Char> field) {
    const ListText<Char> word = skipBlanks(field);
    return !skipBlanks(word.substr(wordLength(word))).size();
}

// The character at index `at` is a blank, or the line ends before it.
template <typename Char>
bool isBlankAt(ListText<Char> line, size_t at) {
    return at >= line.size() || isBlank(line[at]);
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
    // A list whose fields stand elsewhere has words cut by these columns.
    if (!oneWord(entry.sizeField) || !oneWord(entry.dateField) || !isBlankAt(line, d - 12) ||
        !isBlankAt(line, d - 2)) {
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

// The length of the date that `text` starts with: one word the date reader knows, or
// a day, a month's name and a year as three words ("9 Jun 88"); 0 for none.
template <typename Char>
size_t dateLength(ListText<Char> text) {
    // No date the reader knows is longer.
    constexpr size_t Longest = 16;
    std::array<char32_t, Longest> date{};
    size_t held = 0;
    auto append = [&](ListText<Char> part) {
        if (held + part.size() > Longest) {
            return false;
        }
        for (const Char c : part) {
            date[held++] = static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
        }
        return true;
    };
    const size_t first = wordLength(text);
    if (first == 0 || !append(text.substr(0, first))) {
        return 0;
    }
    if (isListDate(std::u32string_view(date.data(), held))) {
        return first;
    }
    if (first > 2 || !allDigits(text.substr(0, first))) {
        return 0;
    }
    size_t at = first;
    for (int part = 0; part < 2; ++part) {
        const size_t start = text.size() - skipBlanks(text.substr(at)).size();
        const size_t length = wordLength(text.substr(start));
        if (start == at || length == 0 || held == Longest) {
            return 0;
        }
        date[held++] = U'-';
        if (!append(text.substr(start, length))) {
            return 0;
        }
        at = start + length;
    }
    return isListDate(std::u32string_view(date.data(), held)) ? at : 0;
}

// Size and date as the words after the name; false when they are not there.
template <typename Char>
bool cutDetailWords(ListText<Char> rest, LenientEntry<Char>& entry) {
    rest = skipBlanks(rest);
    // Some lists write the date first.
    if (const size_t dateFirst = dateLength(rest); dateFirst > 0) {
        const ListText<Char> after = skipBlanks(rest.substr(dateFirst));
        const size_t sizeLength = wordLength(after);
        if (isSizeWord(after.substr(0, sizeLength))) {
            entry.dateField = rest.substr(0, dateFirst);
            entry.sizeField = after.substr(0, sizeLength);
            entry.description = skipBlanks(after.substr(sizeLength));
            return true;
        }
    }
    const size_t sizeLength = wordLength(rest);
    if (!isSizeWord(rest.substr(0, sizeLength))) {
        return false;
    }
    entry.sizeField = rest.substr(0, sizeLength);
    rest = skipBlanks(rest.substr(sizeLength));
    size_t length = dateLength(rest);
    if (length == 0) {
        // A download counter may stand between the size and the date.
        const size_t counter = wordLength(rest);
        const ListText<Char> after = skipBlanks(rest.substr(counter));
        const size_t afterLength = dateLength(after);
        if (allDigits(rest.substr(0, counter)) && afterLength > 0) {
            rest = after;
            length = afterLength;
            entry.counter = true;
        } else {
            length = wordLength(rest);
        }
    }
    entry.dateField = rest.substr(0, length);
    if (!hasDigit(entry.dateField)) {
        return false;
    }
    entry.description = skipBlanks(rest.substr(length));
    return true;
}

// A file name with an extension of one to four letters or digits.
template <typename Char>
bool hasExtension(ListText<Char> name) {
    const size_t dot = name.rfind(Char('.'));
    if (dot == ListText<Char>::npos || dot == 0 || dot + 1 == name.size() ||
        name.size() - dot > 5) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<long>(dot) + 1, name.end(), [](Char c) {
        return (c >= Char('0') && c <= Char('9')) || (c >= Char('a') && c <= Char('z')) ||
               (c >= Char('A') && c <= Char('Z'));
    });
}

// "name: size: text" or "name   : size: text", the colon right after the name or its
// blanks, the size in its own colons; false for any other line.
template <typename Char>
bool cutColonFields(ListText<Char> line, LenientEntry<Char>& entry) {
    const ListText<Char> word = line.substr(0, wordLength(line));
    const size_t nameEnd = std::min(word.find(Char(':')), word.size());
    if (nameEnd == 0) {
        return false;
    }
    ListText<Char> rest = skipBlanks(line.substr(nameEnd));
    if (rest.empty() || rest[0] != Char(':')) {
        return false;
    }
    rest = skipBlanks(rest.substr(1));
    const size_t sizeEnd = std::min(rest.find(Char(':')), wordLength(rest));
    const ListText<Char> size = rest.substr(0, sizeEnd);
    ListText<Char> after = skipBlanks(rest.substr(size.size()));
    if (!isSizeWord(size) || after.empty() || after[0] != Char(':')) {
        return false;
    }
    entry.name = line.substr(0, nameEnd);
    entry.sizeField = size;
    entry.description = skipBlanks(after.substr(1));
    entry.pastNameColumns = true;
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
    entry.quoted = quoted;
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

// Ends a sentence or a clause, or stands in prose: no name of an entry holds one.
template <typename Char>
bool isSentencePunctuation(Char c) {
    return c == Char(',') || c == Char(';') || c == Char(':') || c == Char('!') || c == Char('?') ||
           c == Char('"') || c == Char('(') || c == Char(')');
}

template <typename Char>
bool isLetterOrDigit(Char c) {
    const auto code = static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    return (code >= U'0' && code <= U'9') || (code >= U'a' && code <= U'z') ||
           (code >= U'A' && code <= U'Z') ||
           // Letters beyond ASCII, but not the signs, rules and boxes among them.
           (code >= 0xC0 && code != 0xD7 && code != 0xF7 && (code < 0x2000 || code >= 0x2C00));
}

// A name made mostly of letters and digits, with no sentence punctuation in it and no
// full stop at its end.
template <typename Char>
bool isPlainName(ListText<Char> name) {
    size_t letters = 0;
    for (const Char c : name) {
        if (isSentencePunctuation(c)) {
            return false;
        }
        letters += isLetterOrDigit(c) ? 1 : 0;
    }
    return !name.empty() && name.back() != Char('.') && letters * 2 >= name.size();
}

// The column, counted from 1 with tabs at every eighth, of the character at `at`.
template <typename Char>
size_t columnOf(ListText<Char> line, size_t at) {
    size_t column = 0;
    for (size_t i = 0; i < at; ++i) {
        column = line[i] == Char('\t') ? (column / 8 + 1) * 8 : column + 1;
    }
    return column + 1;
}

template <typename Char>
uint16_t narrowed(size_t value) {
    return static_cast<uint16_t>(std::min<size_t>(value, UINT16_MAX));
}

// What an entry line shows of its list's shape, from its first word (`name`: that
// word, or the name its colon ends) and what follows it: the traits of `wanted`, and
// whether the name has an extension. Not the colon form, which the caller knows.
template <typename Char>
EntryTraits entryTraits(ListText<Char> line, std::optional<ListFormat> format, ListText<Char> name,
                        const EntryLayout& wanted) {
    EntryTraits traits;
    traits.withExtension = hasExtension(name);
    traits.plainName = wanted.plainName && isPlainName(name);
    const size_t nameEnd = wordLength(line);
    const ListText<Char> text = skipBlanks(line.substr(nameEnd));
    traits.textAfterName = !text.empty();
    traits.counter = wanted.counter && counterLength(text) > 0;
    traits.nameLength = narrowed<Char>(nameEnd);
    // Lists with size and date cells share those, and their first cell is aligned
    // to its right.
    if (!traits.textAfterName || !format || hasDetailCells(format)) {
        return traits;
    }
    if (wanted.textColumn > 0) {
        traits.textColumn = narrowed<Char>(columnOf(line, line.size() - text.size()));
    }
    if (wanted.detailFirst) {
        const ListText<Char> words = text.substr(counterLength(text));
        traits.detailFirst =
            isSizeWord(words.substr(0, wordLength(words))) || dateLength(words) > 0;
    }
    return traits;
}

// The rule spans about the columns of the line's text, from its start: a title
// underlined by hand misses its length by a few characters, while a rule between
// entries runs the width of the list under lines of every length.
template <typename Char>
bool underlines(ListText<Char> line, RuleSpan rule) {
    // A title starts with a word, not with the side of a box, and is written as
    // prose: one blank after its first word, where an entry pads its name to a column.
    const size_t first = wordLength(line);
    if (!isLetterOrDigit(line[0]) ||
        (first + 1 < line.size() && isBlank(line[first]) && isBlank(line[first + 1]))) {
        return false;
    }
    size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) {
        --end;
    }
    const size_t width = columnOf(line, end) - 1;
    const size_t slack = std::max<size_t>(3, width / 4);
    return rule.start <= TitleRuleIndent && rule.end + slack >= width && rule.end <= width + slack;
}

// Every trait a line can tell.
constexpr EntryLayout AllTraits{.colonForm = true,
                                .textAfterName = true,
                                .counter = true,
                                .detailFirst = true,
                                .plainName = true,
                                .textColumn = 1};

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
std::optional<RuleSpan> ruleSpan(ListText<Char> line) {
    const size_t start = line.size() - skipBlanks(line).size();
    if (start == line.size() || !isRule(line)) {
        return std::nullopt;
    }
    size_t end = line.size();
    while (isBlank(line[end - 1])) {
        --end;
    }
    return RuleSpan{columnOf(line, start) - 1, columnOf(line, end) - 1};
}

template <typename Char>
LenientLine<Char> readLenientLine(ListText<Char> line, std::optional<ListFormat> format,
                                  bool afterEntry, const ListShape& shape,
                                  std::optional<RuleSpan> ruleBelow) {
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
    LenientEntry<Char> colon;
    const bool colonForm = format.has_value() && cutColonFields(line, colon);
    if (colonForm && shape.colonAfterName) {
        read.entry = colon;
        if (!hasDetailCells(format)) {
            // No size cell: the size stays the start of the description.
            read.entry.sizeField = {};
            read.entry.description =
                skipBlanks(skipBlanks(line.substr(colon.name.size())).substr(1));
        }
    } else if (!cutEntry(line, format, read.entry)) {
        return {LineKind::Text, line, {}};
    }
    // Most lists are read by their names' extensions alone.
    if (shape.learning || shape.hasLayout()) {
        read.entry.traits = entryTraits(line, format, colonForm ? colon.name : read.entry.name,
                                        shape.learning ? AllTraits : shape.layout);
    } else {
        read.entry.traits.withExtension = hasExtension(colonForm ? colon.name : read.entry.name);
    }
    read.entry.traits.colonForm = colonForm;
    read.entry.offShape = format && !read.entry.quoted &&
                          (!shape.fits(read.entry.traits) ||
                           (ruleBelow && !shape.rulesBetweenEntries && !hasDetailCells(format) &&
                            underlines(line, *ruleBelow)));
    return read;
}

template ClassifiedLine<char> classifyLine(ListText<char>);
template ClassifiedLine<char32_t> classifyLine(ListText<char32_t>);
template std::optional<RuleSpan> ruleSpan(ListText<char>);
template std::optional<RuleSpan> ruleSpan(ListText<char32_t>);
template LenientLine<char> readLenientLine(ListText<char>, std::optional<ListFormat>, bool,
                                           const ListShape&, std::optional<RuleSpan>);
template LenientLine<char32_t> readLenientLine(ListText<char32_t>, std::optional<ListFormat>, bool,
                                               const ListShape&, std::optional<RuleSpan>);

}  // namespace kolvane
