// The check of every area's list: each list read with its reading from lists.ini,
// no page written. What it finds goes to the caller finding by finding; what it
// hands back is one summary per area.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Status.h"
#include "core/lists/ListFinding.h"
#include "core/lists/ListFormat.h"
#include "core/lists/ListReading.h"

namespace kolvane {

struct AreaCheckSummary {
    int areaNumber = 0;
    std::string name;
    std::filesystem::path list;        // from the app folder where it lies inside it
    std::optional<ListFormat> format;  // as the run takes it
    ListReading reading;
    int lines = 0;
    int entries = 0;
    int findings = 0;
    int fromArchives = 0;  // entries described by their archive (descriptions = archive)
    int unlisted = 0;      // entries of files no entry names (unlisted = show)
    // Under encoding = guess: the code page the list is read in, and how many lines past
    // ASCII were read in each encoding (a list of Western code pages may mix them).
    ListEncoding guessed = ListEncoding::Auto;
    LinesByEncoding linesByEncoding{};
};

struct BoardCheckOutcome {
    Status settings = Status::ok();  // lists.ini could not be read: nothing was checked
    std::vector<AreaCheckSummary> areas;
    // "gacfg.dat:LINE: page-name: text" for each page file name that leads out of the
    // web root or names the page of an area before it; none without a web root.
    std::vector<std::string> pageNames;
    // "lists.ini:LINE: section: text" for each section that names no area's list.
    std::vector<std::string> sections;

    int findings() const;
};

// `list` as the summary names it.
using ReportFinding = std::function<void(const std::filesystem::path& list, const ListFinding&)>;

// Checks the areas of gacfg.dat in `appFolder`.
BoardCheckOutcome checkLists(const std::filesystem::path& appFolder, const ReportFinding& report);

// The layout the check finds that the list stored as `listPath` keeps to best, read
// as lists.ini in `appFolder` says; none when no layout fits half its entry lines.
// Fails when lists.ini or the list cannot be read.
Status bestLayoutOf(const std::filesystem::path& appFolder, const std::string& listPath,
                    std::optional<ListFormat>& layout);

// The two lines are shown text (core/text/ShownText): one line each, whatever the list,
// its path or its files' names hold.
// "LIST:LINE: kind: text", as a compiler writes its diagnostics.
std::string findingLine(const std::filesystem::path& list, const ListFinding& finding);
// "area 001 Games: 16 lines, 8 entries, no findings (lists/games.bbs, N, read = exact)";
// with descriptions = archive or unlisted = show, what they add after the findings.
std::string summaryLine(const AreaCheckSummary& summary);

}  // namespace kolvane
