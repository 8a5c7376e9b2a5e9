// What each line of a list is: the exact reading by the columns of its format, and
// the lenient reading of what a person would take as the files. Both work on lines
// of bytes (plain ASCII) or of characters, and keep nothing from line to line.
#pragma once

#include <optional>
#include <string_view>

#include "core/lists/ListFormat.h"
#include "core/lists/ListShape.h"

namespace kolvane {

// Text: a line of the page that is no entry (lenient reading only).
enum class LineKind { Continuation, Blank, Entry, Text };

template <typename Char>
using ListText = std::basic_string_view<Char>;

// Names fill columns 1 to 13 in every format.
inline constexpr size_t NameColumns = 13;

// The `length` characters from column `column` (counted from 1); a field that starts
// beyond the end of the line is empty, one that runs past it is cut short.
template <typename Char>
ListText<Char> columnField(ListText<Char> line, size_t column, size_t length) {
    if (column > line.size()) {
        return {};
    }
    return line.substr(column - 1, length);
}

template <typename Char>
struct ClassifiedLine {
    LineKind kind;
    ListText<Char> carried;  // the text a continuation or text line writes
};

template <typename Char>
ClassifiedLine<Char> classifyLine(ListText<Char> line);

// An entry line cut by the lenient reading.
template <typename Char>
struct LenientEntry {
    ListText<Char> name;
    ListText<Char> sizeField;  // Extended and FILES.LST
    ListText<Char> dateField;
    ListText<Char> description;
    // The name does not fit the name columns (or is quoted): the fields followed it
    // as words, not in their columns.
    bool pastNameColumns = false;
    bool counter = false;  // a "[n]" or "{  n}" download counter followed the name
    bool quoted = false;
    // What the list's shape is learned from, and what the line is read against it by.
    EntryTraits traits;
    // The name is not of the shape the list's entries share: text of the page, unless
    // the files folder holds a file of that name.
    bool offShape = false;
};

// Where a rule line's characters stand, in columns from 0 (tabs at every eighth).
struct RuleSpan {
    size_t start = 0;
    size_t end = 0;
};

// A rule under a title starts at most this many columns in.
inline constexpr size_t TitleRuleIndent = 2;

// The span of `line` when it is a rule of `=`, `-`, `*`, `~`, `_` or box-drawing
// characters; none for any other line.
template <typename Char>
std::optional<RuleSpan> ruleSpan(ListText<Char> line);

template <typename Char>
struct LenientLine {
    LineKind kind;
    ListText<Char> carried;    // Continuation and Text
    LenientEntry<Char> entry;  // Entry
};

// `afterEntry`: an entry of the same list came before this line. `shape`: what the
// list's entries share (none learned: every line as it reads alone). `ruleBelow`: the
// rule on the next line, under which an entry line of about its length is a title.
template <typename Char>
LenientLine<Char> readLenientLine(ListText<Char> line, std::optional<ListFormat> format,
                                  bool afterEntry, const ListShape& shape = {},
                                  std::optional<RuleSpan> ruleBelow = {});

}  // namespace kolvane
