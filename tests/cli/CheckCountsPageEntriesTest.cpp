// kolvane-gen --check against the pages a run writes: over every real list, in every
// layout and read exactly, leniently and with its files on disk hiding the missing ones,
// the check's entry count is the number of entries the page shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BatchCommand.h"
#include "core/settings/ListsFile.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::crlfLines;

struct Reading {
    const char* folder;  // the lists of this reading lie in it, for a section each
    const char* keys;
    bool filesOnDisk;
};

const Reading Readings[] = {
    {"exact", "read = exact", false},
    {"lenient", "read = lenient", false},
    {"hide", "read = exact\r\nmissing = hide", true},
};

// The files of each real list, as tests/core/real-lists names them, by list file.
std::map<std::string, std::vector<std::string>> listedFiles() {
    std::map<std::string, std::vector<std::string>> files;
    std::ifstream table(std::filesystem::path(KOLVANE_REAL_LISTS_TABLE));
    std::vector<std::string>* current = nullptr;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.starts_with("= ")) {
            std::istringstream fields(line.substr(2));
            std::string area;
            std::string letter;
            std::string list;
            fields >> area >> letter >> list;
            current = &files[list];
        } else if (current != nullptr) {
            current->push_back(line);
        }
    }
    return files;
}

// The N of "N entries," or "N entry," in a line of the run ("NNN NAME: N entries, PATH")
// or of the check ("area NNN NAME: N lines, N entries, ...").
int entryCount(const std::string& line) {
    size_t at = line.find(" entries,");
    if (at == std::string::npos) {
        at = line.find(" entry,");
    }
    if (at == std::string::npos || at < 2) {
        return -1;
    }
    const size_t start = line.rfind(' ', at - 1);
    return std::stoi(line.substr(start + 1, at - start - 1));
}

std::vector<std::string> outLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

int shownEntries(const std::string& page) {
    int count = 0;
    for (size_t at = page.find("<A NAME=\""); at != std::string::npos;
         at = page.find("<A NAME=\"", at + 1)) {
        ++count;
    }
    return count;
}

// Every real list, a copy for each reading, in an area of each layout letter; returns
// what each area is, in the order of the areas.
std::vector<std::string> writeBoard(const test::TempFolder& board,
                                    const std::filesystem::path& samples) {
    const std::map<std::string, std::vector<std::string>> files = listedFiles();
    std::string areas;
    std::string sections;
    std::vector<std::string> names;
    for (const auto& sample : std::filesystem::directory_iterator(samples)) {
        const std::string list = sample.path().filename().string();
        if (list == "SOURCES.md") {
            continue;
        }
        for (const Reading& reading : Readings) {
            const std::string stored = std::string(reading.folder) + "\\" + list;
            std::filesystem::create_directories(board / reading.folder);
            std::filesystem::copy_file(sample.path(), board / reading.folder / list);
            sections += "[" + stored + "]\r\n" + reading.keys + "\r\n";
            if (reading.filesOnDisk) {
                const std::string folder = "files/" + list;
                std::filesystem::create_directories(board / folder);
                if (const auto named = files.find(list); named != files.end()) {
                    for (const std::string& file : named->second) {
                        board.write(folder + "/" + file, "");
                    }
                }
                sections += "files = files\\" + list + "\r\n";
            }
            for (const char* letter : {"N", "E", "L"}) {
                const std::string page = std::to_string(names.size() + 1) + ".html";
                names.push_back(std::string(letter) + " " + stored);
                areas += crlfLines({"Area", stored, letter, "/files/", page});
            }
        }
    }
    board.write("gacfg.dat", areas);
    board.write("pcfg.dat", crlfLines({"Test Board", "", "", "site\\", ""}));
    board.write(ListReadingsFileName, sections);

    return names;
}

// Runs the board of the lists in `samples`, then its check, and compares the counts.
void expectCheckCountsPages(const std::filesystem::path& samples, size_t leastAreas) {
    test::TempFolder board;
    const std::vector<std::string> names = writeBoard(board, samples);
    ASSERT_GE(names.size(), leastAreas);

    std::ostringstream runOut;
    std::ostringstream runErr;
    runBatchCommand({"--app-folder", board.path().string(), "--jobs", "4"}, "/nowhere", runOut,
                    runErr);
    std::ostringstream checkOut;
    std::ostringstream checkErr;
    runBatchCommand({"--check", "--app-folder", board.path().string()}, "/nowhere", checkOut,
                    checkErr);
    std::vector<std::string> checked;
    for (const std::string& line : outLines(checkOut.str())) {
        if (line.starts_with("area ")) {
            checked.push_back(line);
        }
    }
    const std::vector<std::string> written = outLines(runOut.str());
    ASSERT_EQ(checked.size(), names.size()) << checkErr.str();
    ASSERT_GE(written.size(), names.size()) << runErr.str();
    int differing = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const int page = shownEntries(board.read("site/" + std::to_string(i + 1) + ".html"));
        const int told = entryCount(written[i]);
        const int check = entryCount(checked[i]);
        EXPECT_EQ(told, page) << names[i] << ": " << written[i];
        if (check != page) {
            ++differing;
            ADD_FAILURE() << names[i] << ": the page shows " << page << ", " << checked[i];
        }
    }
    EXPECT_EQ(differing, 0) << "of " << names.size() << " areas";
}

TEST(CheckCountsPageEntries, OnEveryRealListInEveryLayoutAndReading) {
    const std::filesystem::path samples = KOLVANE_REAL_SAMPLES;
    if (!std::filesystem::is_directory(samples)) {
        GTEST_SKIP() << "no samples at " << samples;
    }
    expectCheckCountsPages(samples, 100);
}

// Titles over rules, which the lenient reading takes as text knowing the next line;
// one ends the list, its rule after it.
TEST(CheckCountsPageEntries, OnTitlesOverRules) {
    test::TempFolder samples;
    samples.write(
        "titles.bbs",
        crlfLines({"GAMES.ZIP COLLECTION", "====================", "ARCADE.ZIP   An arcade game",
                   "PUZZLE.ZIP   A puzzle", "CARDS.ZIP    Card games", "CHESS.ZIP    Chess",
                   "TOOLS.ZIP FOR DOS", "~~~~~~~~~~~~~~~~~"}));
    samples.write("tools.bbs",
                  "Communications Tools\n====================\nTermProgram   A terminal\n"
                  "FaxSender     Sends faxes\nModemTester   Tests modems\n"
                  "ZModemKit     Transfers files\n");
    expectCheckCountsPages(samples.path(), 18);
}

}  // namespace
}  // namespace kolvane
