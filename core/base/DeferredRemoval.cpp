#include "core/base/DeferredRemoval.h"

#include <unistd.h>

namespace kolvane {

DeferredRemoval::~DeferredRemoval() {
    finish();
}

DeferredRemoval& DeferredRemoval::system() {
    static DeferredRemoval removal;
    return removal;
}

void DeferredRemoval::remove(std::filesystem::path path) {
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(std::move(path));
    if (!busy_) {
        // A thread that found the queue dry has let go of the lock for good.
        if (worker_.joinable()) {
            worker_.join();
        }
        busy_ = true;
        worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void DeferredRemoval::finish() {
    std::thread worker;
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return queue_.empty() && !busy_; });
        worker = std::move(worker_);
    }
    if (worker.joinable()) {
        worker.join();
    }
}

// Ends when the queue runs dry; the next remove() starts a new thread.
void DeferredRemoval::work() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!queue_.empty()) {
        const std::filesystem::path path = std::move(queue_.front());
        queue_.pop_front();
        hold.unlock();
        ::unlink(path.c_str());
        hold.lock();
    }
    busy_ = false;
    changed_.notify_all();
}

}  // namespace kolvane
