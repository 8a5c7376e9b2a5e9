// A board's app folder for a test, as a value: the lines of pcfg.dat, the areas of
// gacfg.dat with their lists and files, and lists.ini. write() puts it into a folder
// and returns where everything went.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kolvane::test {

struct TestArea {
    std::string name = {};
    // As gacfg.dat stores it: "\" separators, relative to the app folder.
    std::string listPath = {};
    std::string layout = "N";
    std::string virtualPath = "/files/";
    std::string page = "001.html";
    // The list's bytes, written where listPath leads; none: no list is written.
    std::optional<std::string> list = {};
    // Files written empty, as the stored paths to them from the app folder.
    std::vector<std::string> files = {};
};

struct BoardPaths {
    std::filesystem::path appFolder;
    std::filesystem::path settingsFile;
    std::filesystem::path areaBaseFile;
    // Where the web root of the settings leads; empty when they name none.
    std::filesystem::path webRoot;
    // Per area, where its list path and its page lead.
    std::vector<std::filesystem::path> lists;
    std::vector<std::filesystem::path> pages;
};

struct TestBoard {
    // The lines of pcfg.dat; none: no pcfg.dat is written.
    std::optional<std::vector<std::string>> settings =
        std::vector<std::string>{"Test Board", "", "", "site\\", ""};
    std::vector<TestArea> areas = {};
    // Whether gacfg.dat is written; with no areas it is written empty.
    bool areaBase = true;
    // The text of lists.ini; none: no lists.ini is written.
    std::optional<std::string> listsIni = {};
    // Whether the folder the web root leads to is created.
    bool createWebRoot = true;

    // Writes the board into `appFolder` (which need not exist), over what lies there.
    BoardPaths write(const std::filesystem::path& appFolder) const;
};

// Writes gacfg.dat of `areas` into `appFolder`, with their lists and files, and
// leaves the rest of the board as it is.
void writeAreas(const std::filesystem::path& appFolder, const std::vector<TestArea>& areas);

}  // namespace kolvane::test
