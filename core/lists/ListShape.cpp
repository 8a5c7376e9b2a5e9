#include "core/lists/ListShape.h"

namespace kolvane {

namespace {

// Fewer entries than this tell no shape: every line is read as it always was.
constexpr size_t LeastEntries = 4;

}  // namespace

ListShape ListShapeTally::shape() const {
    ListShape shape;
    if (entries_ < LeastEntries) {
        return shape;
    }
    // Prose above the entries may be a third of the lines read as entries; a list
    // whose names often lack an extension has no such shape.
    shape.namesHaveExtensions = withExtension_ * 3 >= entries_ * 2;
    shape.colonAfterName = colonForm_ * 2 >= entries_;
    return shape;
}

}  // namespace kolvane
