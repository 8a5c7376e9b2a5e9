#include "core/base/SystemDecimalMark.h"

#include <langinfo.h>
#include <locale.h>

namespace kolvane {

char32_t systemDecimalMark() {
    // The number settings alone: a whole locale of the environment reads a dozen
    // files, at the start of every run. The GNU C library gives the mark as a wide
    // character too, whatever the locale's character set, as its wide facet does.
    const locale_t numbers = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (numbers == static_cast<locale_t>(0)) {
        return U'.';
    }
    union {
        const char* text;
        wchar_t wide;
    } mark{::nl_langinfo_l(_NL_NUMERIC_DECIMAL_POINT_WC, numbers)};
    const char32_t decimalMark = static_cast<char32_t>(mark.wide);
    ::freelocale(numbers);
    return decimalMark;
}

}  // namespace kolvane
