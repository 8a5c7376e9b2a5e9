// Removes files on a thread of its own. Freeing the blocks of a replaced page costs
// about as much as writing it; a writer hands the old file over and goes on. Used
// by the machine's file system only.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace kolvane {

class DeferredRemoval {
public:
    DeferredRemoval() = default;
    DeferredRemoval(const DeferredRemoval&) = delete;
    DeferredRemoval& operator=(const DeferredRemoval&) = delete;
    // Waits for the removals still queued.
    ~DeferredRemoval();

    // Queues `path` for unlinking; the thread starts when there is work.
    void remove(std::filesystem::path path);
    // Returns once every queued file is gone (or could not be removed).
    void finish();

    // The queue of the machine's file system.
    static DeferredRemoval& system();

private:
    void work();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::filesystem::path> queue_;
    bool busy_ = false;  // a file taken from the queue is being removed
    std::thread worker_;
};

// Waits until the old files that the machine's file system replaced are removed, so
// that a run that has ended leaves no temporary file behind.
inline void awaitDeferredRemovals() {
    DeferredRemoval::system().finish();
}

}  // namespace kolvane
