/*
 * Collects bytes in a buffer and moves full buffers on, first into pool blocks while the pool has
 * any, then into a file. A nonzero written_ marks the change: from then on no block is taken and
 * later bytes follow in the file. Held blocks precede the buffer's bytes, and both spill() and
 * copyTo() keep that order. open() comes before the first append(), and release() after copyTo(),
 * since it drops the contents.
 */
#include "core/base/ScratchFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kolvane {

namespace {

constexpr size_t BufferSize = MemoryBlocks::BlockSize;

}  // namespace

ScratchFile::~ScratchFile() {
    // The pool must outlive a piece that still holds blocks.
    giveBackMemory();
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ScratchFile::open(const std::filesystem::path& folder, int reused, MemoryBlocks* memory) {
    folder_ = folder;
    fd_ = reused;
    memory_ = memory;
}

void ScratchFile::closeReleased(int fd) {
    ::close(fd);
}

// The file is not cut, so its old bytes stay until the next piece overwrites them.
int ScratchFile::release() {
    buffer_ = std::string();
    giveBackMemory();
    size_ = 0;
    written_ = 0;
    return std::exchange(fd_, -1);
}

void ScratchFile::makeFile() {
#ifdef O_TMPFILE
    fd_ = ::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd_ >= 0) {
        return;
    }
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        status_ = Status::fromErrno("temporary file", errno);
        return;
    }
    // The duplicate keeps the file open once fclose() has closed the stream's own descriptor.
    fd_ = ::dup(::fileno(file));
    std::fclose(file);
    if (fd_ < 0) {
        status_ = Status::fromErrno("temporary file", errno);
    }
}

void ScratchFile::giveBackMemory() {
    for (MemoryBlocks::Block& block : held_) {
        memory_->giveBack(std::move(block));
    }
    held_.clear();
}

// The full buffer goes into a block of memory; false when none is left.
bool ScratchFile::keepInMemory() {
    MemoryBlocks::Block block = memory_->take();
    if (!block) {
        return false;
    }
    std::memcpy(block.get(), buffer_.data(), BufferSize);
    held_.push_back(std::move(block));
    buffer_.clear();
    return true;
}

// What memory held goes into the file, and from now on everything does.
void ScratchFile::spill() {
    for (const MemoryBlocks::Block& block : held_) {
        write(std::string_view(block.get(), BufferSize));
    }
    giveBackMemory();
    flushBuffer();
}

void ScratchFile::append(std::string_view bytes) {
    size_ += bytes.size();
    // With 10 bytes of room, an append of 30 fills the buffer with 10, hands it on and leaves 20.
    // After spill() either written_ is nonzero or status_ has failed, so the loop ends.
    while (memory_ != nullptr && written_ == 0 && status_.isOk() &&
           buffer_.size() + bytes.size() > BufferSize) {
        const size_t room = BufferSize - buffer_.size();
        buffer_.append(bytes.substr(0, room));
        bytes.remove_prefix(room);
        if (!keepInMemory()) {
            spill();
        }
    }
    if (buffer_.size() + bytes.size() > BufferSize) {
        // Earlier bytes must reach the file before a large piece bypasses the buffer.
        flushBuffer();
        // A whole block goes in as it is.
        if (bytes.size() >= BufferSize) {
            write(bytes);
            return;
        }
    }
    if (buffer_.capacity() == 0) {
        buffer_.reserve(BufferSize);
    }
    buffer_.append(bytes);
}

void ScratchFile::flushBuffer() {
    write(buffer_);
    buffer_.clear();
}

void ScratchFile::write(std::string_view bytes) {
    // Made at the first real write, so a piece that stays in memory needs no file.
    if (fd_ < 0 && status_.isOk() && !bytes.empty()) {
        makeFile();
    }
    while (status_.isOk() && !bytes.empty()) {
        // A short write advances written_ and the loop sends the rest; EINTR repeats the same
        // range.
        const ssize_t written =
            ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(written_));
        if (written < 0) {
            if (errno != EINTR) {
                status_ = Status::fromErrno("temporary file", errno);
            }
            continue;
        }
        written_ += static_cast<unsigned long long>(written);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

Status ScratchFile::copyTo(WritableFile& target) {
    if (!status_.isOk() || size_ == 0) {
        return status_;
    }
    // What never left memory goes straight in.
    if (written_ == 0) {
        std::vector<std::string_view> pieces;
        for (const MemoryBlocks::Block& block : held_) {
            pieces.emplace_back(block.get(), BufferSize);
        }
        pieces.emplace_back(buffer_);
        return target.appendPieces(pieces);
    }
    flushBuffer();
    if (!status_.isOk()) {
        return status_;
    }
    // The length is size_, not the file's own, as a reused file may be longer.
    return target.appendFile(fd_, 0, size_);
}

}  // namespace kolvane
