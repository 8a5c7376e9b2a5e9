#include "tests/fault/FaultBoard.h"

#include "core/settings/AreaBase.h"
#include "core/settings/AreaNumbers.h"
#include "tests/support/ListLine.h"

namespace kolvane::test {

FaultBoard::FaultBoard(const std::vector<BoardArea>& areas) : areas_(areas) {
    settings_.siteName = "Example Site";
    settings_.siteUrl = "bbs.example.org";
    settings_.webmasterEmail = "sysop@example.org";
    settings_.browserPath = "xdg-open";
    for (size_t k = 0; k < areas_.size(); ++k) {
        const std::string name = "lists/" + std::to_string(k + 1) + ".lst";
        folder_.write(name, areas_[k].list);
        listPaths_.push_back("lists\\" + std::to_string(k + 1) + ".lst");
    }
    setWebRoot("site\\");
    writeAreaBase();
    std::filesystem::create_directories(site());
}

void FaultBoard::setWebRoot(const std::string& webRoot) {
    settings_.webRoot = webRoot;
    folder_.write(ProgramSettingsFileName,
                  crlfLines({settings_.siteName, settings_.siteUrl, settings_.webmasterEmail,
                             settings_.webRoot, settings_.browserPath}));
}

void FaultBoard::setList(int number, const std::string& bytes) {
    folder_.write("lists/" + std::to_string(number) + ".lst", bytes);
}

void FaultBoard::setListPath(int number, const std::string& listPath) {
    listPaths_[static_cast<size_t>(number) - 1] = listPath;
    writeAreaBase();
}

void FaultBoard::writeAreaBase() {
    std::string text;
    for (size_t k = 0; k < areas_.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        text += crlfLines({areas_[k].name, listPaths_[k], areas_[k].format,
                           "/files/" + areaNumberText(number) + "/", areaPageFileName(number)});
    }
    folder_.write(AreaBaseFileName, text);
}

std::string extendedList(int count) {
    std::string list;
    for (int k = 0; k < count; ++k) {
        list += extendedLine("FILE" + std::to_string(k) + ".ZIP", std::to_string(1000 + k * 37),
                             "01-Sep-97", "Entry " + std::to_string(k) + " of a long list") +
                "\r\n";
    }
    return list;
}

}  // namespace kolvane::test
