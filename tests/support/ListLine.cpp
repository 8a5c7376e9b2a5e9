/*
 * Builds a list line from padded columns.
 */
#include "tests/support/ListLine.h"

#include <algorithm>

namespace kolvane::test {

std::string extendedLine(std::string name, std::string size, std::string date,
                         std::string_view description) {
    name.resize(14, ' ');
    // Right-aligns the size in seven columns: "123" gets four blanks, a longer size none.
    size.insert(0, 7 - std::min<size_t>(7, size.size()), ' ');
    date.resize(11, ' ');
    return name + size + " " + date + std::string(description);
}

}  // namespace kolvane::test
