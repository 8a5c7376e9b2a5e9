/*
 * Hands out area numbers in rising order and lets threads sleep until an area reaches the state
 * they need. All state lies under one mutex, and one condition variable serves every kind of wait,
 * so changes are told with notify_all(): waking a single thread could pick one that waits for
 * something else. Each area taken must be finished exactly once, as the counts rest on it.
 */
#include "core/run/AreaQueue.h"

namespace kolvane {

AreaQueue::AreaQueue(size_t areaCount) : areas_(areaCount) {}

std::optional<size_t> AreaQueue::take() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] {
        // The end of the areas comes first, so that workers can leave even while the queue is
        // paused.
        return taken_ == areas_.size() || (!paused_ && !(oneAtATime_ && finishedCount_ < taken_));
    });
    if (taken_ == areas_.size()) {
        return std::nullopt;
    }
    return taken_++;
}

// A caller that holds an unfinished area itself would wait here forever.
void AreaQueue::pauseWhenIdle() {
    std::unique_lock<std::mutex> hold(lock_);
    paused_ = true;
    changed_.wait(hold, [&] { return finishedCount_ == taken_; });
}

void AreaQueue::resume() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        paused_ = false;
    }
    changed_.notify_all();
}

void AreaQueue::pageCreated(size_t area, bool created) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        areas_[area].pageCreated = created;
    }
    changed_.notify_all();
}

bool AreaQueue::waitPageCreated(size_t area) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return areas_[area].pageCreated.has_value(); });
    return *areas_[area].pageCreated;
}

void AreaQueue::finish(size_t area, AreaResult result) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        Area& finished = areas_[area];
        // Else a thread in waitPageCreated() would never wake.
        if (!finished.pageCreated) {
            finished.pageCreated = false;
        }
        oneAtATime_ = oneAtATime_ || result.outOfRoom;
        finished.result = std::move(result);
        finished.finished = true;
        ++finishedCount_;
        // With areas 0 and 2 finished the mark stands at 1; finishing area 1 moves it to 3.
        while (finishedBefore_ < areas_.size() && areas_[finishedBefore_].finished) {
            ++finishedBefore_;
        }
    }
    changed_.notify_all();
}

bool AreaQueue::isFinished(size_t area) {
    std::lock_guard<std::mutex> hold(lock_);
    return areas_[area].finished;
}

const AreaResult& AreaQueue::waitFinished(size_t area) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return areas_[area].finished; });
    return areas_[area].result;
}

void AreaQueue::waitAllFinishedBefore(size_t area) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return finishedBefore_ >= area; });
}

bool AreaQueue::waitFinishedFor(size_t area, std::chrono::milliseconds tick,
                                size_t& finishedCount) {
    std::unique_lock<std::mutex> hold(lock_);
    const bool finished = changed_.wait_for(hold, tick, [&] { return areas_[area].finished; });
    finishedCount = finishedCount_;
    return finished;
}

}  // namespace kolvane
