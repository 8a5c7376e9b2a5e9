// The index page idxfilebase.html, which links the page of every area.
#pragma once

#include <filesystem>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/site/PageFrame.h"

namespace kolvane {

inline constexpr const char* IndexPageFileName = "idxfilebase.html";

// Writes `indexPage`, replacing an earlier one only when complete, with one link per
// record of `areaBaseFile` read from disk.
Status writeIndexPage(const std::filesystem::path& indexPage, const PageFrame& frame,
                      const std::filesystem::path& areaBaseFile,
                      FileSystem& fileSystem = FileSystem::system());

}  // namespace kolvane
