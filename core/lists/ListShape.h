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

private:
    size_t entries_ = 0;
    size_t withExtension_ = 0;
    size_t colonForm_ = 0;
};

// The bytes of a list's start that its shape is learned from, as much as the encoding
// guess reads.
inline constexpr size_t ShapeBytes = 64 * 1024;

}  // namespace kolvane
