/*
 * Turns a board described as a value into files under an app folder and returns their paths. The
 * settings come first, because they give the web root against which page paths are resolved later.
 * Pages are resolved but not written. A part that is switched off leaves any existing file of that
 * name in place.
 */
#include "tests/support/TestBoard.h"

#include "core/settings/AreaBase.h"
#include "core/settings/ListsFile.h"
#include "core/settings/PagePath.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/StoredPath.h"
#include "tests/support/FileText.h"

namespace kolvane::test {
namespace {

std::string areaBaseText(const std::vector<TestArea>& areas) {
    std::string text;
    for (const TestArea& area : areas) {
        // An area is five lines in this fixed order, so a board of two areas gives ten lines.
        text += crlfLines({area.name, area.listPath, area.layout, area.virtualPath, area.page});
    }
    return text;
}

}  // namespace

void writeAreas(const std::filesystem::path& appFolder, const std::vector<TestArea>& areas) {
    writeFile(appFolder / AreaBaseFileName, areaBaseText(areas));
    for (const TestArea& area : areas) {
        if (area.list) {
            writeFile(resolveStoredPath(area.listPath, appFolder), *area.list);
        }
        for (const std::string& file : area.files) {
            writeFile(resolveStoredPath(file, appFolder), "");
        }
    }
}

BoardPaths TestBoard::write(const std::filesystem::path& appFolder) const {
    BoardPaths paths;
    paths.appFolder = appFolder;
    paths.settingsFile = appFolder / ProgramSettingsFileName;
    paths.areaBaseFile = appFolder / AreaBaseFileName;
    std::filesystem::create_directories(appFolder);
    if (settings) {
        writeFile(paths.settingsFile, crlfLines(*settings));
        // The web root is the fourth line, index 3. With fewer lines or an empty fourth one,
        // webRoot stays empty and no folder is created for it.
        if (settings->size() >= 4 && !(*settings)[3].empty()) {
            paths.webRoot = webRootFolder((*settings)[3], appFolder);
            if (createWebRoot) {
                std::filesystem::create_directories(paths.webRoot);
            }
        }
    }
    if (areaBase) {
        writeAreas(appFolder, areas);
    }
    // Runs even when the area base is not written, and adds an empty page path when there is no
    // web root, so lists[i] and pages[i] belong to areas[i].
    for (const TestArea& area : areas) {
        paths.lists.push_back(resolveStoredPath(area.listPath, appFolder));
        paths.pages.push_back(paths.webRoot.empty() ? std::filesystem::path()
                                                    : resolveStoredPath(area.page, paths.webRoot));
    }
    if (listsIni) {
        writeFile(appFolder / ListReadingsFileName, *listsIni);
    }
    return paths;
}

}  // namespace kolvane::test
