// Removes files on threads of their own. Freeing the blocks and cached pages of a
// replaced page costs about as much as writing it; a writer hands the old file over
// and goes on. A new page of the same folder may instead be written over an old one
// kept here, which frees and allocates nothing. Used by the machine's file system only.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kolvane {

class DeferredRemoval {
public:
    DeferredRemoval() = default;
    DeferredRemoval(const DeferredRemoval&) = delete;
    DeferredRemoval& operator=(const DeferredRemoval&) = delete;
    // Waits for the removals still queued.
    ~DeferredRemoval();

    // Queues `path` for unlinking; a thread starts when the queue is longer than the
    // threads at work, up to one per core, since the freeing takes the kernel's time.
    void remove(std::filesystem::path path);
    // Keeps `path` for a new file of its folder to be written over; past a few kept
    // in a folder, it is queued for removal.
    void keepForReuse(std::filesystem::path path);
    // A file kept in `folder`, now the taker's; none when there is none.
    std::optional<std::filesystem::path> takeForReuse(const std::filesystem::path& folder);
    // Returns once every queued file and every one kept is gone (or could not be
    // removed).
    void finish();

    // The queue of the machine's file system.
    static DeferredRemoval& system();

private:
    void work();
    // Called with lock_ held.
    void queue(std::filesystem::path path);

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::filesystem::path> queue_;
    std::map<std::filesystem::path, std::vector<std::filesystem::path>> kept_;  // by folder
    size_t working_ = 0;  // threads that have not yet found the queue dry
    std::vector<std::thread> workers_;
};

// Waits until the old files that the machine's file system replaced are removed, the
// ones kept for reuse too, so that a run that has ended leaves no temporary file behind.
inline void awaitDeferredRemovals() {
    DeferredRemoval::system().finish();
}

}  // namespace kolvane
