// The size of a file read from its size field, and the minutes it takes to download
// at the four line speeds of a board.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

// Blanks are skipped, then the decimal number at the start is read; 0 when none.
double sizeValue(std::u32string_view sizeField);
double sizeValue(std::string_view sizeField);

// Bytes per minute at 14k4, 28k8, ISDN 64k and ISDN 128K.
inline constexpr std::array<uint32_t, 4> DownloadDivisors = {72000, 144000, 320000, 620000};

// No file is this large; the times of such a size (or more) are not written.
inline constexpr double LargestTimedSize = 1e18;
// What stands in each time cell of such a size.
inline constexpr std::string_view UntimedSize = "?";

// |size| / bytesPerMinute in tenths of a minute, the exact quotient rounded with
// halves away from zero; nothing when |size| is LargestTimedSize or more.
std::optional<uint64_t> downloadTenths(double size, uint32_t bytesPerMinute);

// size / bytesPerMinute in the number format "##0.0": at least one digit before the
// mark, one after it, exact halves away from zero (21600 at 28k8 gives "0.2");
// UntimedSize for a size of LargestTimedSize or more.
std::string downloadTime(double size, uint32_t bytesPerMinute, char32_t decimalMark);

}  // namespace kolvane
