/*
 * Puts parts that finish in any order into one file by number. The part that is due writes to the
 * buffered output directly, and the others collect in scratch storage or name a byte range to
 * copy. Whenever a part ends, drain() moves the finished ones from `due_` on into the file and
 * records where each went. The mutex guards the bookkeeping, while `draining_` keeps the copying
 * to one thread when the lock is released.
 */
#include "core/site/OrderedParts.h"

#include <utility>

namespace kolvane {

OrderedParts::OrderedParts(WritableFile& file, std::filesystem::path scratchFolder, size_t memory,
                           std::uint64_t headSize)
    : out_(file), scratchFolder_(std::move(scratchFolder)), memory_(memory), offset_(headSize) {}

OrderedParts::~OrderedParts() {
    for (const int fd : spareFiles_) {
        ScratchFile::closeReleased(fd);
    }
}

// Keeps the first failure and drops later ones; it needs the lock held, as it changes `status_`.
void OrderedParts::note(Status status) {
    if (status_.isOk() && !status.isOk()) {
        status_ = std::move(status);
    }
}

OrderedParts::Part& OrderedParts::begin(int number, std::string_view head, std::string tail) {
    std::unique_lock lock(mutex_);
    Part& part = parts_[number];
    part.tail = std::move(tail);
    // Due and no other part copying: nothing else writes to the file until it ends.
    part.direct = number == due_ && !draining_;
    int spare = -1;
    if (!part.direct && !spareFiles_.empty()) {
        spare = spareFiles_.back();
        spareFiles_.pop_back();
    }
    lock.unlock();
    if (!part.direct) {
        part.scratch.open(scratchFolder_, spare, &memory_);
    }
    append(part, head);
    return part;
}

void OrderedParts::beginCopied(int number, int fd, std::uint64_t offset, std::uint64_t size) {
    const std::lock_guard lock(mutex_);
    Part& part = parts_[number];
    part.copyFrom = fd;
    part.copyOffset = offset;
    part.size = size;
    part.finished = true;
}

// Runs without the lock: an unfinished direct part is the one due, so drain() stops at it and
// leaves `out_` alone.
void OrderedParts::append(Part& part, std::string_view bytes) {
    part.size += bytes.size();
    if (part.direct) {
        out_.append(bytes);
    } else {
        part.scratch.append(bytes);
    }
}

void OrderedParts::finish(Part& part) {
    end(part);
    writeDue();
}

void OrderedParts::end(Part& part) {
    append(part, part.tail);
    const std::lock_guard lock(mutex_);
    part.finished = true;
}

void OrderedParts::writeDue() {
    std::unique_lock lock(mutex_);
    drain(lock);
}

void OrderedParts::drain(std::unique_lock<std::mutex>& lock) {
    if (draining_) {
        return;  // that thread takes this part on too
    }
    draining_ = true;
    for (auto next = parts_.find(due_); next != parts_.end() && next->second.finished;
         next = parts_.find(due_)) {
        Part& part = next->second;
        // With a head of 100 bytes and parts of 50 and 30, part 1 is placed at 100 and part 2 at
        // 150.
        placed_[due_] = Placed{offset_, part.size};
        offset_ += part.size;
        if (!part.direct) {
            lock.unlock();
            // Bytes of earlier direct parts may still be in the buffer and must reach the file
            // before the copy, which bypasses it.
            Status flushed = out_.flush();
            Status copied = part.copyFrom >= 0
                                ? out_.file().appendFile(part.copyFrom, part.copyOffset, part.size)
                                : part.scratch.copyTo(out_.file());
            const int spare = part.scratch.release();
            lock.lock();
            note(std::move(flushed));
            note(std::move(copied));
            if (spare >= 0) {
                spareFiles_.push_back(spare);
            }
        }
        // Erased only after the copy, with the lock held again; until then `part` refers into this
        // node.
        parts_.erase(next);
        ++due_;
        // The next one may have begun while this one was due; it goes on where it is.
    }
    draining_ = false;
}

Status OrderedParts::close(std::string_view end) {
    std::unique_lock lock(mutex_);
    drain(lock);
    // A part still here was left unfinished or sits behind a number that never came.
    if (!parts_.empty()) {
        note(Status::failure("site file", "an area did not finish"));
    }
    out_.append(end);
    note(out_.flush());
    return status_;
}

}  // namespace kolvane
