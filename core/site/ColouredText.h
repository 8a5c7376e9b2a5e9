// Text of a list line on a page in the colours its codes gave it (colours = show): each
// run in a colour of its own becomes a span, escaped as any list text.
#pragma once

#include <string_view>

#include "core/lists/ListEntry.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

// `text`, cut from the line of `colours`; without marks, or not cut from that line, it
// is written as listText() writes it.
template <typename Char>
void writeColouredText(PageWriter& page, std::basic_string_view<Char> text,
                       const LineColours<Char>& colours);

}  // namespace kolvane
