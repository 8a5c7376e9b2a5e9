// The size of a file read from its size field, and the minutes it takes to download
// at the four line speeds of a board.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kolvane {

// Blanks are skipped, then the decimal number at the start is read; 0 when none.
double sizeValue(std::u32string_view sizeField);
double sizeValue(std::string_view sizeField);

// Bytes per minute at 14k4, 28k8, ISDN 64k and ISDN 128K.
inline constexpr std::array<double, 4> DownloadDivisors = {72000, 144000, 320000, 620000};

// size / bytesPerMinute in the number format "##0.0": at least one digit before the
// mark, one after it, exact halves away from zero (21600 at 28k8 gives "0.2").
std::string downloadTime(double size, double bytesPerMinute, char32_t decimalMark);

}  // namespace kolvane
