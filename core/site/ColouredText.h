// Text of a list line on a page in the colours its codes gave it (colours = show): each
// run in a colour of its own becomes a span, escaped as any list text.
#pragma once

#include <string_view>

#include "core/lists/ListEntry.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

// The runs of a text with marks; one not cut from the line of `colours` is written as
// listText() writes it.
template <typename Char>
void writeColouredRuns(PageWriter& page, std::basic_string_view<Char> text,
                       const LineColours<Char>& colours);

// `text`, cut from the line of `colours`, in its colours. Most lines have none: they
// are written without a call.
template <typename Char>
void writeColouredText(PageWriter& page, std::basic_string_view<Char> text,
                       const LineColours<Char>& colours) {
    if (colours.marks.empty()) {
        page.listText(text);
    } else {
        writeColouredRuns(page, text, colours);
    }
}

}  // namespace kolvane
