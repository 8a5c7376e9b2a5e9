#include "core/base/DeferredRemoval.h"

#include <unistd.h>

#include <algorithm>

namespace kolvane {

DeferredRemoval::~DeferredRemoval() {
    finish();
}

DeferredRemoval& DeferredRemoval::system() {
    static DeferredRemoval removal;
    return removal;
}

namespace {

size_t coreCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void DeferredRemoval::remove(std::filesystem::path path) {
    std::lock_guard<std::mutex> hold(lock_);
    queue(std::move(path));
}

void DeferredRemoval::queue(std::filesystem::path path) {
    queue_.push_back(std::move(path));
    if (working_ < queue_.size() && working_ < coreCount()) {
        ++working_;
        workers_.emplace_back([this] { work(); });
    }
    changed_.notify_all();
}

void DeferredRemoval::keepForReuse(std::filesystem::path path) {
    std::lock_guard<std::mutex> hold(lock_);
    // As many as pages are written at once are enough.
    std::vector<std::filesystem::path>& kept = kept_[path.parent_path()];
    if (kept.size() < coreCount()) {
        kept.push_back(std::move(path));
    } else {
        queue(std::move(path));
    }
}

std::optional<std::filesystem::path> DeferredRemoval::takeForReuse(
    const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = kept_.find(folder);
    if (found == kept_.end() || found->second.empty()) {
        return std::nullopt;
    }
    std::filesystem::path path = std::move(found->second.back());
    found->second.pop_back();
    return path;
}

void DeferredRemoval::finish() {
    std::vector<std::thread> workers;
    {
        std::unique_lock<std::mutex> hold(lock_);
        for (auto& [folder, kept] : kept_) {
            for (std::filesystem::path& path : kept) {
                queue(std::move(path));
            }
        }
        kept_.clear();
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
    while (!queue_.empty()) {
        const std::filesystem::path path = std::move(queue_.front());
        queue_.pop_front();
        hold.unlock();
        ::unlink(path.c_str());
        hold.lock();
    }
    --working_;
    changed_.notify_all();
}

}  // namespace kolvane
