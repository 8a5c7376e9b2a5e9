// The size of a file read from its size field, and the minutes it takes to download
// at the line speeds of a board.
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

// A line speed the pages give a download time for: the bytes it carries a minute and
// its name in the time cell.
struct LineSpeed {
    uint32_t bytesPerMinute;
    std::string_view name;
};
inline constexpr std::array<LineSpeed, 4> LineSpeeds = {
    {{72000, "14k4"}, {144000, "28k8"}, {320000, "ISDN 64k"}, {620000, "ISDN 128K"}}};

// No file is this large; the times of such a size (or more) are not written.
inline constexpr double LargestTimedSize = 1e18;
// What stands in each time cell of such a size.
inline constexpr std::string_view UntimedSize = "?";

// |size| / bytesPerMinute in tenths of a minute, the exact quotient rounded with
// halves away from zero; nothing when |size| is LargestTimedSize or more.
std::optional<uint64_t> downloadTenths(double size, uint32_t bytesPerMinute);

// downloadTenths() of one size at each of LineSpeeds, the size looked at once.
std::array<std::optional<uint64_t>, LineSpeeds.size()> lineSpeedTenths(double size);

// size / bytesPerMinute in the number format "##0.0": at least one digit before the
// mark, one after it, exact halves away from zero (21600 at 28k8 gives "0.2");
// UntimedSize for a size of LargestTimedSize or more.
std::string downloadTime(double size, uint32_t bytesPerMinute, char32_t decimalMark);

// Room for the longest text of downloadTime(): a sign, 20 digits, a mark of 4 bytes and
// a digit.
inline constexpr size_t DownloadTimeRoom = 32;
// downloadTime() written at `out`, which has DownloadTimeRoom bytes, without a string
// for each of a page's thousands of time cells; returns the end of the text.
char* writeDownloadTime(char* out, double size, uint32_t bytesPerMinute, char32_t decimalMark);
// The same text from the time's tenths (downloadTenths() of the size) and the size's
// sign.
char* writeDownloadTime(char* out, std::optional<uint64_t> tenths, bool negativeSize,
                        char32_t decimalMark);

}  // namespace kolvane
