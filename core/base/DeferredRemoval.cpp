/*
 * Unlinks or closes files on worker threads that share one queue under one lock. A worker ends
 * when it finds no entry left; finish() waits until the queue is empty and no worker counts as
 * working, then joins them.
 */
#include "core/base/DeferredRemoval.h"

#include <unistd.h>

#include <algorithm>

namespace kolvane {

DeferredRemoval::~DeferredRemoval() {
    finish();
}

namespace {

size_t coreCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void DeferredRemoval::remove(std::filesystem::path path) {
    queue(Removal{std::move(path)});
}

void DeferredRemoval::close(int fd) {
    queue(Removal{{}, fd});
}

void DeferredRemoval::queue(Removal removal) {
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(std::move(removal));
    // The first entry starts a thread; while that one is busy, a second entry waits and a third,
    // making the queue two long, starts another.
    if (working_ < queue_.size() && working_ < coreCount()) {
        ++working_;
        workers_.emplace_back([this] { work(); });
    }
    changed_.notify_all();
}

void DeferredRemoval::finish() {
    std::vector<std::thread> workers;
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return queue_.empty() && working_ == 0; });
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

// Ends when the queue runs dry; remove() starts threads again.
void DeferredRemoval::work() {
    std::unique_lock<std::mutex> hold(lock_);
    // Tested under the same hold that lowers working_ below, so no entry can slip in between and
    // be left without a thread.
    while (!queue_.empty()) {
        const Removal removal = std::move(queue_.front());
        queue_.pop_front();
        hold.unlock();
        if (removal.fd >= 0) {
            ::close(removal.fd);
        } else {
            ::unlink(removal.path.c_str());
        }
        hold.lock();
    }
    --working_;
    changed_.notify_all();
}

}  // namespace kolvane
