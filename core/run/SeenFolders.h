// The areas' files folders as their pages' inputs read them, handed on to the pages, so
// that a run lists a folder, and takes the fingerprint of each of its files, once.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/lists/AreaFiles.h"
#include "core/run/RunRecord.h"

namespace kolvane {

struct SeenFolder {
    AreaFiles files;
    // With descriptions = archive: each file as the system showed it.
    std::unordered_map<const AreaFile*, std::optional<FileOnDisk>> onDisk;
};

class SeenFolders {
public:
    // Held from the inputs until the pages are written (a few hundred bytes a file), so a
    // board's folders are held only up to this many files; the pages of the others list
    // theirs themselves.
    static constexpr size_t MostFiles = 8'192;

    void reset(size_t areas);
    // Each area from one thread; several areas at once.
    void keep(size_t area, std::unique_ptr<SeenFolder> folder);
    // The area's folder, once; none when it was not kept or is taken.
    std::unique_ptr<const SeenFolder> take(size_t area);

private:
    std::vector<std::unique_ptr<const SeenFolder>> folders_;
    std::atomic<size_t> files_{0};
};

}  // namespace kolvane
