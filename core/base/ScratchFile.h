// A temporary file without a name, for pieces of output built while areas are read
// and copied into their file at the end of the run, so that memory does not grow with
// the size of a board. Removed by the system when closed, also after a crash. A file
// can be handed on to the next piece, which writes over it: making and removing a
// file costs the system more than writing the same bytes again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/MemoryBlocks.h"
#include "core/base/Status.h"

namespace kolvane {

class ScratchFile {
public:
    ScratchFile() = default;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // In `folder` where its file system allows unnamed files, else in the system's
    // temporary folder, made once more bytes have come than its buffer holds; or the
    // file `reused` (not -1) an earlier piece released, written over from its start.
    // With `memory` the bytes go into its blocks while there are any.
    void open(const std::filesystem::path& folder, int reused = -1, MemoryBlocks* memory = nullptr);

    // Buffered; the first failure sticks and is returned by status() and copyTo().
    void append(std::string_view bytes);
    bool empty() const { return size_ == 0; }
    const Status& status() const { return status_; }

    // Appends everything written so far to `target`.
    Status copyTo(WritableFile& target);
    // The file for another piece to write over, -1 when there is none; this piece
    // is then done.
    int release();
    // Closes a file that release() handed out and no piece took.
    static void closeReleased(int fd);

private:
    void flushBuffer();
    void write(std::string_view bytes);
    void makeFile();
    bool keepInMemory();
    void spill();
    void giveBackMemory();

    std::filesystem::path folder_;
    int fd_ = -1;
    unsigned long long written_ = 0;  // into the file
    std::string buffer_;
    MemoryBlocks* memory_ = nullptr;
    std::vector<MemoryBlocks::Block> held_;  // full blocks, before the buffer's bytes
    unsigned long long size_ = 0;
    Status status_ = Status::ok();
};

}  // namespace kolvane
