// What the entries of one list share, learned from the start of the list: whether
// their names carry an extension, and whether a colon ends each name. A line that the
// lenient reading would take as an entry but that does not share it is text of the page.
#pragma once

#include <cstddef>

namespace kolvane {

struct ListShape {
    // Nearly every entry's name has an extension: a first word without one is prose,
    // a title or a menu line, unless the files folder holds a file of that name.
    bool namesHaveExtensions = false;
    // Entries are written "name: size: text", the colon right after the name.
    bool colonAfterName = false;
};

// Counts the entry lines of the start of a list, as the lenient reading takes them
// without a shape, and tells the shape most of them share.
class ListShapeTally {
public:
    void add(bool withExtension, bool colonForm) {
        ++entries_;
        withExtension_ += withExtension ? 1 : 0;
        colonForm_ += colonForm ? 1 : 0;
    }
    ListShape shape() const;
    size_t entries() const { return entries_; }

private:
    size_t entries_ = 0;
    size_t withExtension_ = 0;
    size_t colonForm_ = 0;
};

// A list's shape is learned from its start: at most as many bytes as the encoding
// guess reads, and no more entry lines than tell it plainly.
inline constexpr size_t ShapeBytes = 64 * 1024;
inline constexpr size_t ShapeEntries = 256;

}  // namespace kolvane
