/*
 * Keeps the best files of a bounded set in a heap under a mutex, so threads can add batches while
 * the weakest kept file is at hand for comparison.
 */
#include "core/site/NewestFiles.h"

#include <algorithm>
#include <tuple>

namespace kolvane {

// The dates are swapped between the tuples, which makes later dates come first while area and
// entry numbers still ascend.
bool newerFile(const NewFile& a, const NewFile& b) {
    return std::tuple(b.date, a.areaNumber, a.number) < std::tuple(a.date, b.areaNumber, b.number);
}

void NewestFiles::add(std::vector<NewFile>& batch) {
    {
        const std::lock_guard lock(mutex_);
        for (NewFile& file : batch) {
            if (kept_.size() < capacity_) {
                // A capacity of 0 fails both tests, and nothing is kept.
                kept_.push_back(std::move(file));
                std::push_heap(kept_.begin(), kept_.end(), newerFile);
            } else if (!kept_.empty() && newerFile(file, kept_.front())) {
                std::pop_heap(kept_.begin(), kept_.end(), newerFile);
                kept_.back() = std::move(file);
                std::push_heap(kept_.begin(), kept_.end(), newerFile);
            }
        }
    }
    batch.clear();
}

void NewestFiles::dropArea(int areaNumber) {
    const std::lock_guard lock(mutex_);
    std::erase_if(kept_, [&](const NewFile& file) { return file.areaNumber == areaNumber; });
    // Erasing from the middle breaks the heap order that add() relies on.
    std::make_heap(kept_.begin(), kept_.end(), newerFile);
}

std::vector<NewFile> NewestFiles::newestFirst() const {
    const std::lock_guard lock(mutex_);
    std::vector<NewFile> files = kept_;
    std::sort_heap(files.begin(), files.end(), newerFile);
    return files;
}

}  // namespace kolvane
