#include "tests/support/TestBoard.h"

#include <fstream>

#include "core/settings/AreaBase.h"
#include "core/settings/ListReadings.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/StoredPath.h"

namespace kolvane::test {
namespace {

std::string crlfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

std::string areaBaseText(const std::vector<TestArea>& areas) {
    std::string text;
    for (const TestArea& area : areas) {
        text += crlfText({area.name, area.listPath, area.layout, area.virtualPath, area.page});
    }
    return text;
}

void writeAreas(const std::filesystem::path& appFolder, const std::vector<TestArea>& areas) {
    writeBytes(appFolder / AreaBaseFileName, areaBaseText(areas));
    for (const TestArea& area : areas) {
        if (area.list) {
            writeBytes(resolveStoredPath(area.listPath, appFolder), *area.list);
        }
        for (const std::string& file : area.files) {
            writeBytes(resolveStoredPath(file, appFolder), "");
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
        writeBytes(paths.settingsFile, crlfText(*settings));
        if (settings->size() >= 4 && !(*settings)[3].empty()) {
            paths.webRoot = resolveStoredPath((*settings)[3], appFolder);
            if (createWebRoot) {
                std::filesystem::create_directories(paths.webRoot);
            }
        }
    }
    if (areaBase) {
        writeAreas(appFolder, areas);
    }
    for (const TestArea& area : areas) {
        paths.lists.push_back(resolveStoredPath(area.listPath, appFolder));
        paths.pages.push_back(paths.webRoot.empty() ? std::filesystem::path()
                                                    : paths.webRoot / area.page);
    }
    if (listsIni) {
        writeBytes(appFolder / ListReadingsFileName, *listsIni);
    }
    return paths;
}

}  // namespace kolvane::test
