// Which of the three layouts the entry lines of a list keep to, for telling the
// sysop that an area's layout letter reads its list worse than another one would.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/lists/ListFormat.h"

namespace kolvane {

// The richest layout whose columns the line keeps to: FILES.LST or Extended where a
// size and a date stand in their columns, Normal where a name of one word stands in
// the name columns; none otherwise.
std::optional<ListFormat> fittingLayout(std::u32string_view line);

class LayoutTally {
public:
    void add(std::u32string_view line, int lineNumber);

    // The layout that most entry lines keep to, when it is not `letter`'s and at least
    // half of them keep to it.
    std::optional<ListFormat> betterThan(std::optional<ListFormat> letter) const;
    int count(ListFormat layout) const { return counts_[static_cast<size_t>(layout)]; }
    int lines() const { return lines_; }
    // The first entry line that keeps to `layout`.
    int firstLine(ListFormat layout) const { return firstLines_[static_cast<size_t>(layout)]; }

private:
    std::array<int, 3> counts_{};
    std::array<int, 3> firstLines_{};
    int lines_ = 0;
};

// "N", "E" or "L".
char layoutLetter(ListFormat layout);

}  // namespace kolvane
