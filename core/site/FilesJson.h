// files.json, every area and entry of the site for scripts, written from the areas'
// parts in area order.
#pragma once

#include <string>

#include "core/site/AreaSiteParts.h"
#include "core/site/SiteFacts.h"

namespace kolvane {

// files.json: every area and entry. Its head, each area's head before the area's
// entries (`FilesJsonEntryStart` before each but the first), the area's tail, and the end.
std::string filesJsonHead(const SiteFacts& facts);
std::string filesJsonAreaHead(const AreaSiteParts& area);
inline constexpr const char* FilesJsonAreaTail = "]}";
inline constexpr const char* FilesJsonEnd = "\n  ]\n}\n";

}  // namespace kolvane
