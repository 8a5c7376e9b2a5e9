/*
 * Tests a line against the fixed columns of the three layouts and counts, over a whole list, how
 * many lines keep to each. fittingLayout() judges one line, LayoutTally::add() collects the
 * answers, and betterThan() compares them with the area's own layout at the end.
 */
#include "core/lists/LayoutFit.h"

#include <algorithm>
#include <string>

#include "core/lists/ListDate.h"
#include "core/lists/ListLines.h"

namespace kolvane {

namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Columns `first` to `last` (from 1), as much of them as the line holds.
std::u32string_view columns(std::u32string_view line, size_t first, size_t last) {
    if (first > line.size()) {
        return {};
    }
    return line.substr(first - 1, last - first + 1);
}

bool allBlank(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), isBlank);
}

// A name of one word in the name columns, and nothing else up to column `through`.
bool nameFits(std::u32string_view line, size_t through) {
    if (line.empty() || isBlank(line[0])) {
        return false;
    }
    size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) {
        ++end;
    }
    // Where the name fills the name columns, the range up to them is empty and passes as blank.
    return end <= NameColumns && allBlank(columns(line, end + 1, through));
}

// A whole number in the field, ending at its last column.
bool sizeFits(std::u32string_view field, size_t width) {
    if (field.size() != width || !isDigit(field.back())) {
        return false;
    }
    const size_t digits = field.find_first_not_of(U' ');
    return std::all_of(field.begin() + static_cast<long>(digits), field.end(), isDigit);
}

// `d` is the last column before the description. For 34 the name and blanks reach to column 15,
// the size stands in 16 to 22, column 23 is blank, the date stands in 24 to 32, and 33 and 34 are
// blank; for 33 it all lies one column to the left.
bool detailsFit(std::u32string_view line, size_t d) {
    return nameFits(line, d - 19) && sizeFits(columns(line, d - 18, d - 12), 7) &&
           (line.size() < d - 11 || isBlank(line[d - 12])) &&
           isListDate(columns(line, d - 10, d - 2)) && allBlank(columns(line, d - 1, d));
}

}  // namespace

std::optional<ListFormat> fittingLayout(std::u32string_view line) {
    if (detailsFit(line, 34)) {
        return ListFormat::FilesLst;
    }
    if (detailsFit(line, 33)) {
        return ListFormat::Extended;
    }
    // Tested last, since a line with a size and a date can pass this too.
    if (nameFits(line, NameColumns)) {
        return ListFormat::Normal;
    }
    return std::nullopt;
}

void LayoutTally::add(std::u32string_view line, int lineNumber) {
    ++lines_;
    if (const std::optional<ListFormat> layout = fittingLayout(line)) {
        const auto index = static_cast<size_t>(*layout);
        if (counts_[index]++ == 0) {
            firstLines_[index] = lineNumber;
        }
    }
}

std::optional<ListFormat> LayoutTally::betterThan(std::optional<ListFormat> letter) const {
    const auto most = std::max_element(counts_.begin(), counts_.end());
    const auto best = static_cast<ListFormat>(most - counts_.begin());
    // Of 10 lines, 5 are enough and 4 are not. A tie with the area's own layout keeps that one.
    if (*most == 0 || *most * 2 < lines_ || best == letter || (letter && *most <= count(*letter))) {
        return std::nullopt;
    }
    return best;
}

char layoutLetter(ListFormat layout) {
    switch (layout) {
        case ListFormat::Normal:
            return 'N';
        case ListFormat::Extended:
            return 'E';
        case ListFormat::FilesLst:
            return 'L';
    }
    return '?';
}

}  // namespace kolvane
