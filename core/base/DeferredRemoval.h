// Removes files (or closes the last hold on them) on threads of their own. Freeing the blocks and
// cached pages of a replaced page costs about as much as writing it; a writer hands the old file
// over and goes on. Used by the machine's file system only.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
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
    // Queues the open file `fd` for closing: the last hold on a file already unlinked.
    void close(int fd);
    // Returns once every queued file is gone (or could not be removed).
    void finish();

private:
    struct Removal {
        std::filesystem::path path;
        int fd = -1;  // to close instead
    };

    void queue(Removal removal);
    void work();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Removal> queue_;
    size_t working_ = 0;  // threads that have not yet found the queue dry
    std::vector<std::thread> workers_;
};

}  // namespace kolvane
