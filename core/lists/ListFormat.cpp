#include "core/lists/ListFormat.h"

namespace kolvane {

std::optional<ListFormat> listFormatFromLetter(std::string_view format) {
    if (format == "N" || format == "n") {
        return ListFormat::Normal;
    }
    if (format == "E" || format == "e") {
        return ListFormat::Extended;
    }
    if (format == "L" || format == "l") {
        return ListFormat::FilesLst;
    }
    return std::nullopt;
}

int descriptionColumn(std::optional<ListFormat> format) {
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

bool hasDetailCells(std::optional<ListFormat> format) {
    return descriptionColumn(format) > 30;
}

}  // namespace kolvane
