/*
 * Holds one slot for each area, sized by reset() before keep() fills them, under a file count
 * shared by the threads.
 */
#include "core/run/SeenFolders.h"

namespace kolvane {

void SeenFolders::reset(size_t areas) {
    folders_.clear();
    folders_.resize(areas);
    files_ = 0;
}

void SeenFolders::keep(size_t area, std::unique_ptr<SeenFolder> folder) {
    const size_t count = folder->files.size();
    // Added before comparing, so two threads cannot claim the same remainder: 300 files on top of
    // 8000 are dropped.
    if (files_.fetch_add(count) + count <= MostFiles) {
        folders_[area] = std::move(folder);
    } else {
        files_ -= count;
    }
}

std::unique_ptr<const SeenFolder> SeenFolders::take(size_t area) {
    return area < folders_.size() ? std::move(folders_[area]) : nullptr;
}

}  // namespace kolvane
