// List lines as the tests write them.
#pragma once

#include <string>
#include <string_view>

namespace kolvane::test {

// An Extended entry line: name, size field, date field and description in their
// columns; a ten-character date runs into the column after the date field.
std::string extendedLine(std::string name, std::string size, std::string date,
                         std::string_view description);

}  // namespace kolvane::test
