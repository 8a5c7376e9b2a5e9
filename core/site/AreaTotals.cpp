#include "core/site/AreaTotals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/writing/DownloadTime.h"

namespace kolvane {

namespace {

// Whole bytes with a comma between groups of three digits; beyond a trillion
// megabytes (which only a garbled size field gives) in powers of ten, so the text
// keeps a bounded length.
std::string groupedDigits(double value) {
    char digits[64];
    value = std::floor(std::max(value, 0.0));
    if (!(value < 1e18)) {
        std::snprintf(digits, sizeof digits, "%.3g", value);
        return digits;
    }
    // Whole and below 10^18: the digits of the whole number, as "%.0f" gives them.
    const std::string_view plain(
        digits, std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr);
    std::string grouped;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && (plain.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += plain[i];
    }
    return grouped;
}

}  // namespace

void AreaTotals::add(const AreaTotals& other) {
    files += other.files;
    bytes += other.bytes;
    sizedFiles += other.sizedFiles;
    if (other.newest && (!newest || *other.newest > *newest)) {
        newest = other.newest;
    }
}

void AreaTotals::count(std::optional<double> size, std::optional<CalendarDate> date) {
    ++files;
    if (size) {
        ++sizedFiles;
        bytes += *size;
    }
    if (date && (!newest || *date > *newest)) {
        newest = date;
    }
}

std::optional<double> entrySize(std::string_view sizeField) {
    const size_t start = sizeField.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    return sizeValue(sizeField);
}

void TotalsCount::entry(const ListedEntry& entry) {
    totals.count(entrySize(entry.sizeField),
                 entry.dateText.empty() ? std::nullopt : readListDate(entry.dateText));
}

std::string bytesText(double bytes) {
    return groupedDigits(bytes) + " bytes";
}

std::string totalsText(const AreaTotals& totals) {
    std::string text = std::to_string(totals.files) + (totals.files == 1 ? " file" : " files");
    if (totals.sizedFiles > 0) {
        text += ", " + bytesText(totals.bytes);
    }
    if (totals.newest) {
        text += ", newest " + isoDate(*totals.newest);
    }
    return text;
}

}  // namespace kolvane
