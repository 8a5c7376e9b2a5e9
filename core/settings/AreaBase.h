// The area base in memory: the ordered areas with the number each is shown under,
// loaded from and saved to gacfg.dat (five lines per area, each ended by CR LF).
#pragma once

#include <filesystem>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/settings/AreaRecord.h"

namespace kolvane {

inline constexpr const char* AreaBaseFileName = "gacfg.dat";

struct AreaEntry {
    AreaRecord record;
    // Given when the entry joins the base; only a fresh load renumbers.
    int displayNumber = 0;

    bool operator==(const AreaEntry&) const = default;
};

class AreaBase {
public:
    // A missing or unreadable file gives an empty base; a record cut short at the
    // end of the file keeps its missing fields empty.
    static AreaBase load(const std::filesystem::path& file);

    // Rewrites the whole file; each record's fifth line is formed from its display
    // number. On failure the old file stays as it was.
    Status save(const std::filesystem::path& file,
                FileSystem& fileSystem = FileSystem::system()) const;

    std::vector<AreaEntry> entries;
};

}  // namespace kolvane
