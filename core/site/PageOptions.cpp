/*
 * Maps page colours to the word written into the pages and back from their captions, both by a
 * search through one table.
 */
#include "core/site/PageOptions.h"

#include <array>

#include "core/text/AsciiCase.h"

namespace kolvane {
namespace {

// Caption and word are kept apart because they differ beyond case for Gray, whose word is SILVER.
struct ColorNames {
    PageColor color;
    std::string_view caption;
    std::string_view word;
};

constexpr std::array<ColorNames, 9> Colors = {{
    {PageColor::Black, "Black", "BLACK"},
    {PageColor::Blue, "Blue", "BLUE"},
    {PageColor::Green, "Green", "GREEN"},
    {PageColor::Cyan, "Cyan", "CYAN"},
    {PageColor::Red, "Red", "RED"},
    {PageColor::Magenta, "Magenta", "MAGENTA"},
    {PageColor::Yellow, "Yellow", "YELLOW"},
    {PageColor::White, "White", "WHITE"},
    {PageColor::Gray, "Gray", "SILVER"},
}};

}  // namespace

std::string_view colorWord(PageColor color) {
    for (const ColorNames& names : Colors) {
        if (names.color == color) {
            return names.word;
        }
    }
    // Reached only for a value outside the table.
    return {};
}

// Compares captions and not words, so "gray" is found while "silver" gives nothing.
std::optional<PageColor> pageColorFromName(std::string_view name) {
    for (const ColorNames& names : Colors) {
        if (equalIgnoringAsciiCase(names.caption, name)) {
            return names.color;
        }
    }
    return std::nullopt;
}

}  // namespace kolvane
