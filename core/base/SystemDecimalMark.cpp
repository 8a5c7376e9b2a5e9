#include "core/base/SystemDecimalMark.h"

#include <locale>
#include <stdexcept>

namespace kolvane {

char32_t systemDecimalMark() {
    try {
        // The wide facet gives the mark as a character, whatever the locale's
        // character set; wchar_t holds UCS-4 with the GNU C library.
        const std::locale system("");
        return static_cast<char32_t>(
            std::use_facet<std::numpunct<wchar_t>>(system).decimal_point());
    } catch (const std::runtime_error&) {
        return U'.';
    }
}

}  // namespace kolvane
