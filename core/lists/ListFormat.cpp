/*
 * Compares a format field whole with single letters to choose the list format that
 * descriptionColumn turns into a column.
 */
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
    // An empty field, "N " or "Normal" also ends here, and descriptionColumn then gives 0.
    return std::nullopt;
}

}  // namespace kolvane
