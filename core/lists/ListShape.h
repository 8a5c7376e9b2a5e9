// What the entries of one list share, learned from the start of the list: whether
// their names carry an extension, whether a colon ends each name, and when their names
// have no extension, the layout they share. A line that the lenient reading would take
// as an entry but that does not share it is text of the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/lists/CodePageGuess.h"

namespace kolvane {

// What one line read as an entry shows of its list's shape.
struct EntryTraits {
    bool withExtension = false;
    bool colonForm = false;  // "name: size: text"
    bool textAfterName = false;
    bool counter = false;      // "[n]" or "{  n}" right after the name
    bool detailFirst = false;  // Normal: the text starts with a size or a date
    // The name is made mostly of letters and digits, without sentence punctuation.
    bool plainName = false;
    uint16_t nameLength = 0;
    // Normal: the column where the text after the name starts, tabs at every eighth; 0
    // for none.
    uint16_t textColumn = 0;
};

// What nearly every entry of a list whose names have no extension shares besides the
// name; each trait not shared is false (textColumn 0).
struct EntryLayout {
    bool colonForm = false;
    bool textAfterName = false;
    bool counter = false;
    bool detailFirst = false;
    bool plainName = false;
    uint16_t textColumn = 0;

    bool operator==(const EntryLayout&) const = default;
};

struct ListShape {
    // Nearly every entry's name has an extension: a first word without one is prose,
    // a title or a menu line, unless the files folder holds a file of that name. That
    // alone tells entries from text then; the layout is for lists without it.
    bool namesHaveExtensions = false;
    // Entries are written "name: size: text", the colon right after the name.
    bool colonAfterName = false;
    EntryLayout layout{};
    // Rules stand between the entries, under lines of every kind: none underlines a
    // title.
    bool rulesBetweenEntries = false;
    // The lines are read to learn the shape from: each tells every trait it has. Else
    // a line tells only those the shape is read by.
    bool learning = false;

    // The line's traits are those this list's entries share.
    bool fits(const EntryTraits& traits) const;
    // The entries share a layout of their own, names without an extension in it.
    bool hasLayout() const { return layout != EntryLayout{}; }
};

// What the start of a list is read with to learn its shape.
inline constexpr ListShape LearningShape{.learning = true};

// Counts the entry lines of the start of a list, as the lenient reading takes them
// with the LearningShape, and tells the shape most of them share.
class ListShapeTally {
public:
    void add(const EntryTraits& traits);
    // The line after the entry added last is a rule.
    void addRuleAfterEntry() { ++ruled_; }
    ListShape shape() const;
    size_t entries() const { return entries_; }

private:
    uint16_t sharedTextColumn() const;

    size_t entries_ = 0;
    size_t withExtension_ = 0;
    size_t colonForm_ = 0;
    size_t textAfterName_ = 0;
    size_t counter_ = 0;
    size_t detailFirst_ = 0;
    size_t plainName_ = 0;
    size_t ruled_ = 0;
    // Name length and text column of each entry with text after its name.
    std::vector<std::pair<uint16_t, uint16_t>> columns_;
};

// A list's shape is learned from its start: at most as many bytes as the encoding
// guess reads, and no more entry lines than tell it plainly.
inline constexpr size_t ShapeBytes = GuessedBytes;
inline constexpr size_t ShapeEntries = 256;

}  // namespace kolvane
