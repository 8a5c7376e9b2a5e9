// The areas of one run as its workers share them: who takes which area, and when an
// area's page is created and finished, so that a worker can wait for what an area
// before its own decides.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "core/run/AreaResult.h"

namespace kolvane {

class AreaQueue {
public:
    explicit AreaQueue(size_t areaCount);

    size_t size() const { return areas_.size(); }

    // The next area nobody has taken, in area order; none when all are taken. Waits
    // while the queue is paused, and once areas go one at a time, until every area
    // taken before has finished.
    std::optional<size_t> take();
    // No area is taken until resume(); returns once the areas taken have finished.
    void pauseWhenIdle();
    void resume();

    // Whether the area's page could be created; known before its list is read.
    void pageCreated(size_t area, bool created);
    bool waitPageCreated(size_t area);

    // The area's result. A result not preceded by pageCreated() counts as a page that
    // could not be created. From a result that ran out of room on, areas go one at a
    // time.
    void finish(size_t area, AreaResult result);
    bool isFinished(size_t area);
    // The result stays in place until the queue ends.
    const AreaResult& waitFinished(size_t area);
    void waitAllFinishedBefore(size_t area);
    // For the run's own thread: waits up to `tick` for `area` to finish; false if it
    // has not. `finishedCount` is how many areas have finished so far.
    bool waitFinishedFor(size_t area, std::chrono::milliseconds tick, size_t& finishedCount);

private:
    struct Area {
        std::optional<bool> pageCreated;
        bool finished = false;
        AreaResult result;
    };

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Area> areas_;
    size_t taken_ = 0;
    bool paused_ = false;
    bool oneAtATime_ = false;
    size_t finishedCount_ = 0;
    size_t finishedBefore_ = 0;  // every area below this one has finished
};

}  // namespace kolvane
