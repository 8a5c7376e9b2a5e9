#include "core/lists/ListShape.h"

#include <array>

namespace kolvane {

namespace {

// Fewer entries than this tell no shape: every line is read as it always was.
constexpr size_t LeastEntries = 4;

// Columns past this are no description column a list pads its names to.
constexpr uint16_t WidestColumn = 80;

// The text after a name fits the shared column: it starts there, or the name fills
// the columns before it, or the name is padded by two blanks or more as a hand-typed
// list misses its column by one (prose has one blank after its first word).
bool fitsTextColumn(uint16_t nameLength, uint16_t textColumn, uint16_t column) {
    return textColumn == column || (textColumn > column && nameLength + 1 >= column) ||
           textColumn >= nameLength + 3;
}

}  // namespace

bool ListShape::fits(const EntryTraits& traits) const {
    if (namesHaveExtensions) {
        return traits.withExtension;
    }
    return (!layout.colonForm || traits.colonForm) &&
           (!layout.textAfterName || traits.textAfterName) && (!layout.counter || traits.counter) &&
           (!layout.detailFirst || traits.detailFirst) && (!layout.plainName || traits.plainName) &&
           (layout.textColumn == 0 || !traits.textAfterName ||
            fitsTextColumn(traits.nameLength, traits.textColumn, layout.textColumn));
}

void ListShapeTally::add(const EntryTraits& traits) {
    ++entries_;
    withExtension_ += traits.withExtension ? 1 : 0;
    colonForm_ += traits.colonForm ? 1 : 0;
    textAfterName_ += traits.textAfterName ? 1 : 0;
    counter_ += traits.counter ? 1 : 0;
    detailFirst_ += traits.detailFirst ? 1 : 0;
    plainName_ += traits.plainName ? 1 : 0;
    if (traits.textColumn > 0 && columns_.size() < ShapeEntries) {
        columns_.emplace_back(traits.nameLength, traits.textColumn);
    }
}

// The column most entries' text starts in, when nearly all of them fit it.
uint16_t ListShapeTally::sharedTextColumn() const {
    std::array<size_t, WidestColumn + 1> starts{};
    for (const auto& [length, column] : columns_) {
        if (column <= WidestColumn) {
            ++starts[column];
        }
    }
    uint16_t column = 0;
    for (uint16_t c = 1; c <= WidestColumn; ++c) {
        column = starts[c] > starts[column] ? c : column;
    }
    size_t fitting = 0;
    // Names padded to the column, by two blanks or more: prose has one between words.
    size_t padded = 0;
    for (const auto& [length, start] : columns_) {
        fitting += fitsTextColumn(length, start, column) ? 1 : 0;
        padded += start == column && length + 3 <= column ? 1 : 0;
    }
    return column > 0 && fitting * 3 >= entries_ * 2 && padded * 3 >= entries_ ? column : 0;
}

ListShape ListShapeTally::shape() const {
    ListShape shape;
    if (entries_ < LeastEntries) {
        return shape;
    }
    // Prose above the entries may be a third of the lines read as entries; a list
    // whose names often lack an extension has no such shape.
    auto most = [&](size_t count) { return count * 3 >= entries_ * 2; };
    shape.namesHaveExtensions = most(withExtension_);
    shape.colonAfterName = colonForm_ * 2 >= entries_;
    // A title heads a few entries at least; a rule between entries follows nearly each.
    shape.rulesBetweenEntries = ruled_ * 2 >= entries_;
    if (shape.namesHaveExtensions) {
        return shape;
    }
    EntryLayout& layout = shape.layout;
    layout.colonForm = most(colonForm_);
    layout.textAfterName = most(textAfterName_);
    layout.counter = most(counter_);
    layout.detailFirst = most(detailFirst_);
    layout.plainName = most(plainName_);
    layout.textColumn = sharedTextColumn();
    // Prose shares plain first words and text after them: only names of their own form
    // that stand where prose does not tell a list's entries from its text.
    if (!layout.plainName ||
        !(layout.colonForm || layout.counter || layout.detailFirst || layout.textColumn > 0)) {
        layout = {};
    }
    return shape;
}

}  // namespace kolvane
