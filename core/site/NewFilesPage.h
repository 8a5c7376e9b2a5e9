// newfiles.html, the page of the new files of every area, written at the end of a
// run; it replaces an earlier file of its name only when complete.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/site/AreaSiteParts.h"
#include "core/site/PageFrame.h"
#include "core/site/SiteFacts.h"

namespace kolvane {

// newfiles.html lists at most this many new files, the newest of them; newfiles.atom
// fewer (NewFilesFeedLimit).
inline constexpr size_t NewFilesPageLimit = 2000;

// newfiles.html in the look of the area pages: the new files of `newest` (newest
// first, NewestFiles' order) by area, newest first in each, each linked to its file and
// to its entry on the area page; the number of all new files of `areas`, and where
// more are new than `newest` holds, that the area pages list them.
Status writeNewFilesPage(const std::filesystem::path& file, const PageFrame& frame,
                         const SiteFacts& facts, const std::vector<const AreaSiteParts*>& areas,
                         const std::vector<NewFile>& newest, FileSystem& fileSystem);

}  // namespace kolvane
