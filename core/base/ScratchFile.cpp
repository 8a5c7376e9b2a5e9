#include "core/base/ScratchFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace kolvane {

namespace {

constexpr size_t BufferSize = 64 * 1024;

}  // namespace

ScratchFile::~ScratchFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ScratchFile::open(const std::filesystem::path& folder, int reused) {
    folder_ = folder;
    fd_ = reused;
}

void ScratchFile::closeReleased(int fd) {
    ::close(fd);
}

int ScratchFile::release() {
    buffer_ = std::string();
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
    fd_ = ::dup(::fileno(file));
    std::fclose(file);
    if (fd_ < 0) {
        status_ = Status::fromErrno("temporary file", errno);
    }
}

void ScratchFile::append(std::string_view bytes) {
    size_ += bytes.size();
    if (buffer_.size() + bytes.size() > BufferSize) {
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
    if (fd_ < 0 && status_.isOk() && !bytes.empty()) {
        makeFile();
    }
    while (status_.isOk() && !bytes.empty()) {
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
        return target.append(buffer_);
    }
    flushBuffer();
    if (!status_.isOk()) {
        return status_;
    }
    return target.appendFile(fd_, 0, size_);
}

}  // namespace kolvane
