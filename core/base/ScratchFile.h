// A temporary file without a name, for pieces of output built while areas are read
// and copied into their file at the end of the run, so that memory does not grow with
// the size of a board. Removed by the system when closed, also after a crash.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"

namespace kolvane {

class ScratchFile {
public:
    ScratchFile() = default;
    ScratchFile(ScratchFile&& other) noexcept;
    ScratchFile& operator=(ScratchFile&& other) noexcept;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // In `folder` where its file system allows unnamed files, else in the system's
    // temporary folder; made only once more bytes have come than it keeps in memory.
    void open(const std::filesystem::path& folder);

    // Buffered; the first failure sticks and is returned by status() and copyTo().
    void append(std::string_view bytes);
    bool empty() const { return size_ == 0; }
    const Status& status() const { return status_; }

    // Appends everything written so far to `target`.
    Status copyTo(WritableFile& target);

private:
    void flushBuffer();
    void write(std::string_view bytes);
    void makeFile();

    std::filesystem::path folder_;
    int fd_ = -1;
    std::string buffer_;
    unsigned long long size_ = 0;
    Status status_ = Status::ok();
};

}  // namespace kolvane
