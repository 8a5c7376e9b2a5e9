// The search index of the site and the script of the index page's search field.
#pragma once

#include <filesystem>
#include <string>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/site/AreaSiteParts.h"

namespace kolvane {

// searchindex.txt, the index the search field of the index page loads:
//   kolvane-search 1
//   a <TAB> area page <TAB> area name          begins an area
//   entry number <TAB> file name <TAB> words   one entry of the area above
inline constexpr const char* SearchIndexHead = "kolvane-search 1\n";
std::string searchAreaHead(const AreaSiteParts& area);
// search.js, the script of the search field.
Status writeSearchScript(const std::filesystem::path& file, FileSystem& fileSystem);

}  // namespace kolvane
