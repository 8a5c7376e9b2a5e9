// The answer to the "Remove Area" prompt read as the position of an area.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kolvane {

// The number at the start of the answer (leading blanks, a sign and a decimal fraction
// allowed, anything behind it ignored; no number counts as 0), less one, rounded half to
// even: "3" gives 2, "2x" 1, "2.5" 2. Empty when that names none of `areaCount` areas.
std::optional<size_t> removalPosition(std::string_view answer, size_t areaCount);

}  // namespace kolvane
