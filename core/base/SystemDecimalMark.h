// The decimal mark of the system's number settings, as the environment sets them
// (LC_ALL, LC_NUMERIC, LANG); the desktop program and the batch command both use it.
#pragma once

namespace kolvane {

// "." when the environment names no locale, or one that is not installed. The
// process's own locale is left as it was.
char32_t systemDecimalMark();

}  // namespace kolvane
