/*
 * Builds a board from a few area descriptions and writes it out as the files a run reads. The
 * settings are held twice, in settings_ and in the form board_ writes, and setWebRoot brings the
 * two in line. Each setter changes the board in memory and writes all of it again.
 */
#include "tests/fault/FaultBoard.h"

#include "core/settings/AreaNumbers.h"
#include "tests/support/ListLine.h"

namespace kolvane::test {

FaultBoard::FaultBoard(const std::vector<BoardArea>& areas) {
    settings_.siteName = "Example Site";
    settings_.siteUrl = "bbs.example.org";
    settings_.webmasterEmail = "sysop@example.org";
    settings_.webRoot = "site\\";
    settings_.browserPath = "xdg-open";
    for (size_t k = 0; k < areas.size(); ++k) {
        // Areas count from 1: the first gets list 1.lst and the page and web path of area 1.
        const int number = static_cast<int>(k) + 1;
        board_.areas.push_back({.name = areas[k].name,
                                .listPath = "lists\\" + std::to_string(number) + ".lst",
                                .layout = areas[k].format,
                                .virtualPath = "/files/" + areaNumberText(number) + "/",
                                .page = areaPageFileName(number),
                                .list = areas[k].list});
    }
    // Writes the board too, so it has to come after the areas are filled in.
    setWebRoot(settings_.webRoot);
    std::filesystem::create_directories(site());
}

void FaultBoard::setWebRoot(const std::string& webRoot) {
    settings_.webRoot = webRoot;
    board_.settings = {settings_.siteName, settings_.siteUrl, settings_.webmasterEmail,
                       settings_.webRoot, settings_.browserPath};
    board_.write(folder_.path());
}

void FaultBoard::setList(int number, const std::string& bytes) {
    // The number must be that of an existing area, from 1 up; nothing checks it here.
    board_.areas[static_cast<size_t>(number) - 1].list = bytes;
    board_.write(folder_.path());
}

void FaultBoard::setListPath(int number, const std::string& listPath) {
    TestArea& area = board_.areas[static_cast<size_t>(number) - 1];
    area.listPath = listPath;
    // The list stays where it was; the area now names another.
    area.list.reset();
    board_.write(folder_.path());
}

std::string extendedList(int count) {
    std::string list;
    for (int k = 0; k < count; ++k) {
        // Names and sizes differ by line: the third, k = 2, is FILE2.ZIP with 1000 + 2 * 37 = 1074
        // bytes.
        list += extendedLine("FILE" + std::to_string(k) + ".ZIP", std::to_string(1000 + k * 37),
                             "01-Sep-97", "Entry " + std::to_string(k) + " of a long list") +
                "\r\n";
    }
    return list;
}

}  // namespace kolvane::test
