/*
 * Builds the opening text of files.json and of each area in it; both stop inside an open array,
 * which the closing constants of the header must end.
 */
#include "core/site/FilesJson.h"
#include "core/site/WebText.h"

namespace kolvane {

std::string filesJsonHead(const SiteFacts& facts) {
    std::string text = "{\n  \"site\": ";
    appendJsonString(text, facts.siteName);
    text += ",\n  \"generated\": ";
    appendJsonString(text, isoDate(facts.today));
    text += ",\n  \"areas\": [";
    return text;
}

std::string filesJsonAreaHead(const AreaSiteParts& area) {
    // The comma goes before an area, so area 1 has to be written first.
    std::string text = area.areaNumber == 1 ? "\n" : ",\n";
    text += "  {\"number\": " + std::to_string(area.areaNumber) + ", \"name\": ";
    appendJsonString(text, area.name);
    text += ", \"page\": ";
    appendJsonString(text, area.pageLink);
    text += ", \"files\": [";
    return text;
}

}  // namespace kolvane
