#include "core/site/ColouredText.h"

#include <array>

namespace kolvane {

namespace {

// The terminal's palette, in the order of the attribute byte.
constexpr std::array<std::string_view, 16> Palette{
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// A foreground is drawn on the terminal's black where the code gives no background:
// its bright half is made for it, and is lost on a light page.
void openSpan(PageWriter& page, TextColour colour) {
    page.markup("<span style=\"");
    if (colour.foreground != TextColour::PageOwn) {
        page.markup("color:");
        page.markup(Palette[static_cast<size_t>(colour.foreground)]);
        page.markup(";");
        if (colour.background == TextColour::PageOwn) {
            colour.background = 0;
        }
    }
    page.markup("background-color:");
    page.markup(Palette[static_cast<size_t>(colour.background)]);
    page.markup("\">");
}

}  // namespace

template <typename Char>
void writeColouredRuns(PageWriter& page, std::basic_string_view<Char> text,
                       const LineColours<Char>& colours) {
    const std::optional<size_t> from = colours.placeOf(text);
    if (!from) {
        page.listText(text);
        return;
    }
    forColourRuns(colours.marks, *from, text.size(),
                  [&](size_t at, size_t length, TextColour colour) {
                      if (colour.isPageOwn()) {
                          page.listText(text.substr(at, length));
                          return;
                      }
                      openSpan(page, colour);
                      page.listText(text.substr(at, length));
                      page.markup("</span>");
                  });
}

template void writeColouredRuns(PageWriter&, std::string_view, const LineColours<char>&);
template void writeColouredRuns(PageWriter&, std::u32string_view, const LineColours<char32_t>&);

}  // namespace kolvane
