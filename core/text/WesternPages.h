// The Western code pages a list may be typed in, CP437, CP850 and Latin-1, which
// no detector tells apart: how well a line's bytes read in each, for the guess at a
// whole list and for a list that mixes them line by line.
#pragma once

#include <array>
#include <string_view>

#include "core/text/ListEncoding.h"

namespace kolvane {

inline constexpr std::array<ListEncoding, 3> WesternPages{ListEncoding::Cp437, ListEncoding::Cp850,
                                                          ListEncoding::Latin1};

bool isWesternPage(ListEncoding encoding);

// Bytes 128 to 255 of one of WesternPages, as its decoder reads them.
using HighHalf = std::array<char32_t, 128>;
const HighHalf& highHalfOf(ListEncoding westernPage);

struct WesternReading {
    // Accented letters that make words count for the page, small ones more (text is
    // mostly small letters), box drawing beside no letter for it, control characters
    // against it.
    long score = 0;
    // A character that touches a word but cannot be part of it (box drawing, a symbol,
    // an accent where no word has one), or a control character: the page is wrong.
    bool faulty = false;
};
WesternReading readWestern(std::string_view bytes, const HighHalf& page);

// The page of WesternPages a line of a list in `own` reads in: another only where
// `own` reads the line wrongly and the other reads it without fault and clearly better.
ListEncoding westernPageOfLine(std::string_view bytes, ListEncoding own);

}  // namespace kolvane
