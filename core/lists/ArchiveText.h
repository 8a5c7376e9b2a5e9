// The lines an entry takes from its archive's description: decoded, in the page's
// letter case, and cut to what a page shows of one entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lists/ListReading.h"

namespace kolvane {

inline constexpr size_t ArchiveTextLines = 20;
inline constexpr size_t ArchiveTextColumns = 80;
// Ends a line cut at the columns, and stands as the last line where more lines are cut.
inline constexpr std::u32string_view ArchiveTextCut = U"...";

// The description's lines: the first is the entry's description, the others follow it
// as its continuation lines. Blank lines before and after are left out, so are the
// spaces at the end of a line and whatever follows a Ctrl-Z. Auto reads CP437, the
// code page nearly every description is written in. None for a blank description.
std::vector<std::u32string> archiveTextLines(std::string_view bytes, ListEncoding encoding,
                                             LetterCase letterCase);

}  // namespace kolvane
