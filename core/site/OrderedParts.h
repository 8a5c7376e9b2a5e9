// A file of the site made of one part per area, in area order, while areas may be
// written at once and finish in any order: the part of the area due next goes straight
// into the file, the others wait in scratch files until it is their turn. In a run
// that writes one area after the other every part goes straight in. A part may also
// be a byte range of another file (the same part in the file of the last run).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/BufferedOutput.h"
#include "core/base/FileSystem.h"
#include "core/base/MemoryBlocks.h"
#include "core/base/ScratchFile.h"
#include "core/base/Status.h"

namespace kolvane {

class OrderedParts {
public:
    // One area's part, for its own thread from begin() to finish().
    class Part {
    private:
        friend class OrderedParts;
        bool direct = false;
        bool finished = false;
        std::uint64_t size = 0;  // its bytes so far
        int copyFrom = -1;       // the file of a part that is a range of it
        std::uint64_t copyOffset = 0;
        std::string tail;
        ScratchFile scratch;
    };

    // Where a part went in the file.
    struct Placed {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    // `file` has its head of `headSize` bytes written; parts follow it. Parts that
    // wait keep up to `memory` bytes together in memory, the rest in scratch files.
    OrderedParts(WritableFile& file, std::filesystem::path scratchFolder, size_t memory = 0,
                 std::uint64_t headSize = 0);
    OrderedParts(const OrderedParts&) = delete;
    OrderedParts& operator=(const OrderedParts&) = delete;
    ~OrderedParts();

    // Area numbers run from 1 without gaps. Each area begins and finishes once; only
    // its own thread appends to it in between. `tail` ends the part.
    Part& begin(int number, std::string_view head, std::string tail);
    // Area `number`'s part is complete as the `size` bytes of the open file `fd` from
    // `offset` on, copied in once it is due; `fd` stays open until close().
    void beginCopied(int number, int fd, std::uint64_t offset, std::uint64_t size);
    void append(Part& part, std::string_view bytes);
    // end() and then writeDue().
    void finish(Part& part);
    // The part is complete; it goes into the file once it is due.
    void end(Part& part);
    // Copies the finished parts that are due into the file, unless another thread is
    // at it: that one takes them on. An area with parts in several files ends them all
    // first, so that another thread can copy into one file while it copies into another.
    void writeDue();

    // Once every area has finished: what is left, then `end`, into the file; the
    // first failure on the way.
    Status close(std::string_view end);
    // After close(): where each area's part went, by area number.
    const std::map<int, Placed>& placed() const { return placed_; }

private:
    // Called with `lock` held: the finished parts from the one due on, copied with
    // the lock released so that other areas go on meanwhile.
    void drain(std::unique_lock<std::mutex>& lock);
    void note(Status status);

    BufferedOutput out_;
    std::filesystem::path scratchFolder_;
    MemoryBlocks memory_;
    std::mutex mutex_;
    std::map<int, Part> parts_;    // begun and not yet in the file; nodes stay in place
    std::vector<int> spareFiles_;  // scratch files of parts in the file, to write over
    std::map<int, Placed> placed_;
    std::uint64_t offset_;  // where the part due goes
    int due_ = 1;
    bool draining_ = false;  // a thread is copying parts into the file
    Status status_ = Status::ok();
};

}  // namespace kolvane
