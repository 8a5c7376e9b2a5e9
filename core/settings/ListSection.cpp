/*
 * Matches a section name to a list path, first by their decoded texts and then by the files both
 * resolve to from the app folder.
 */
#include "core/settings/ListSection.h"

#include "core/settings/ListsFileLine.h"
#include "core/settings/StoredPath.h"
#include "core/text/TextCodec.h"

namespace kolvane {

namespace {

std::filesystem::path listFile(std::string_view stored, const std::filesystem::path& appFolder) {
    // lexically_normal works on the path text without following links: it makes lists/./a.lst
    // equal to lists/a.lst.
    return resolveStoredPath(decodeSettingsLine(stored), appFolder).lexically_normal();
}

}  // namespace

bool sectionNamesList(std::string_view section, std::string_view listPath,
                      const std::filesystem::path& appFolder) {
    return sameListsSection(section, listPath) ||
           listFile(section, appFolder) == listFile(listPath, appFolder);
}

}  // namespace kolvane
