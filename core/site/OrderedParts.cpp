#include "core/site/OrderedParts.h"

#include <utility>

namespace kolvane {

OrderedParts::OrderedParts(WritableFile& file, std::filesystem::path scratchFolder)
    : out_(file), scratchFolder_(std::move(scratchFolder)) {}

void OrderedParts::note(Status status) {
    if (status_.isOk() && !status.isOk()) {
        status_ = std::move(status);
    }
}

void OrderedParts::begin(int number, std::string_view head, std::string tail) {
    const std::lock_guard lock(mutex_);
    Part& part = parts_[number];
    part.tail = std::move(tail);
    part.direct = number == due_;
    if (part.direct) {
        out_.append(head);
        return;
    }
    note(part.scratch.open(scratchFolder_));
    part.scratch.append(head);
}

void OrderedParts::append(int number, std::string_view bytes) {
    Part* part = nullptr;
    {
        const std::lock_guard lock(mutex_);
        part = &parts_[number];
    }
    // The part due goes straight in: nothing else writes to the file until it ends.
    if (part->direct) {
        out_.append(bytes);
    } else {
        part->scratch.append(bytes);
    }
}

void OrderedParts::finish(int number) {
    const std::lock_guard lock(mutex_);
    Part& part = parts_[number];
    if (part.direct) {
        out_.append(part.tail);
    } else {
        part.scratch.append(part.tail);
    }
    part.finished = true;
    drain();
}

void OrderedParts::drain() {
    for (auto next = parts_.find(due_); next != parts_.end() && next->second.finished;
         next = parts_.find(due_)) {
        Part& part = next->second;
        if (!part.direct) {
            note(out_.flush());
            note(part.scratch.copyTo(out_.file()));
        }
        parts_.erase(next);
        ++due_;
        // The next one may have begun while this one was due; it goes on where it is.
    }
}

Status OrderedParts::close(std::string_view end) {
    const std::lock_guard lock(mutex_);
    drain();
    if (!parts_.empty()) {
        note(Status::failure("site file", "an area did not finish"));
    }
    out_.append(end);
    note(out_.flush());
    return status_;
}

}  // namespace kolvane
