// The index page idxfilebase.html, which links the page of every area.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/site/AreaTotals.h"
#include "core/site/PageFrame.h"

namespace kolvane {

inline constexpr const char* IndexPageFileName = "idxfilebase.html";

// What the site's extras add to the index page; nothing by default.
struct IndexExtras {
    // By area, in the order of the area base; none for an area whose list was not read.
    // Empty: no totals.
    std::vector<std::optional<AreaTotals>> totals;
    std::optional<int> newFilesDays;  // a link to the new-files page
    bool feed = false;                // a link to the feed of new files
    bool search = false;              // the search field
};

// Writes `indexPage`, replacing an earlier one only when complete, with one link per
// record of `areaBaseFile` read from disk.
Status writeIndexPage(const std::filesystem::path& indexPage, const PageFrame& frame,
                      const std::filesystem::path& areaBaseFile,
                      FileSystem& fileSystem = FileSystem::system(),
                      const IndexExtras& extras = IndexExtras());

// The link target of an area's page: its page file name as the web root holds it,
// with "\\" read as "/".
std::string pageLink(std::string_view pageFile);

}  // namespace kolvane
