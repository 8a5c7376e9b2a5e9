// Readings of a list as the tests' cases choose them: the defaults with one key changed.
#pragma once

#include "core/lists/ListReading.h"
#include "core/text/ListEncoding.h"

namespace kolvane::test {

inline ListReading lenientReading() {
    ListReading reading;
    reading.read = ReadMode::Lenient;
    return reading;
}

inline ListReading encodedReading(ListEncoding encoding,
                                  LetterCase letterCase = LetterCase::Lower) {
    ListReading reading;
    reading.encoding = encoding;
    reading.letterCase = letterCase;
    return reading;
}

}  // namespace kolvane::test
