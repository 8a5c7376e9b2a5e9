// A board's app folder in a temporary folder (pcfg.dat, gacfg.dat and one list per
// area), for runs that are made to fail. Its pages go to "site" unless told otherwise.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/ProgramSettings.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane::test {

struct BoardArea {
    std::string name;
    std::string format;  // "N", "E", "L" or anything else
    std::string list;    // the list's bytes
};

class FaultBoard {
public:
    explicit FaultBoard(const std::vector<BoardArea>& areas);

    const std::filesystem::path& appFolder() const { return folder_.path(); }
    std::filesystem::path site() const { return folder_ / "site"; }
    std::filesystem::path page(const std::string& name) const { return site() / name; }
    const TempFolder& folder() const { return folder_; }

    // Rewrites pcfg.dat with another web root (stored text, "\" separators allowed).
    void setWebRoot(const std::string& webRoot);
    // Replaces the list of area `number` (from 1).
    void setList(int number, const std::string& bytes);
    // Points the list path of area `number` elsewhere (stored text).
    void setListPath(int number, const std::string& listPath);

    const ProgramSettings& settings() const { return settings_; }

private:
    TempFolder folder_;
    ProgramSettings settings_;
    // The web roots these tests set may be no folder at all: the board creates none.
    TestBoard board_{.createWebRoot = false};
};

// `count` Extended entry lines with descriptions, about 60 bytes each in the list
// and a kilobyte each on the page.
std::string extendedList(int count);

}  // namespace kolvane::test
