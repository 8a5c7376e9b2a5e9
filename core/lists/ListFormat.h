// The three list formats of an area and the column where each one's description
// starts.
#pragma once

#include <optional>
#include <string_view>

namespace kolvane {

enum class ListFormat { Normal, Extended, FilesLst };

// The run's reading of a format field: "N"/"n", "E"/"e", "L"/"l"; anything else
// has no format.
std::optional<ListFormat> listFormatFromLetter(std::string_view format);

// 13, 33 and 34; 0 when an area has no format. Here, since every entry asks.
constexpr int descriptionColumn(std::optional<ListFormat> format) {
    if (!format) {
        return 0;
    }
    switch (*format) {
        case ListFormat::Normal:
            return 13;
        case ListFormat::Extended:
            return 33;
        case ListFormat::FilesLst:
            return 34;
    }
    return 0;
}

// Whether an entry's page shows the size, the date and the download times: only a
// format with those fields before its description, the Extended and FILES.LST ones.
constexpr bool hasDetailCells(std::optional<ListFormat> format) {
    return descriptionColumn(format) > 30;
}

}  // namespace kolvane
