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

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      size_(other.size_),
      status_(std::move(other.status_)) {}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        size_ = other.size_;
        status_ = std::move(other.status_);
    }
    return *this;
}

ScratchFile::~ScratchFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Status ScratchFile::open(const std::filesystem::path& folder) {
#ifdef O_TMPFILE
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd_ < 0) {
        std::FILE* file = std::tmpfile();
        if (file == nullptr) {
            status_ = Status::fromErrno("temporary file", errno);
            return status_;
        }
        fd_ = ::dup(::fileno(file));
        std::fclose(file);
        if (fd_ < 0) {
            status_ = Status::fromErrno("temporary file", errno);
            return status_;
        }
    }
    buffer_.reserve(BufferSize);
    return Status::ok();
}

void ScratchFile::append(std::string_view bytes) {
    size_ += bytes.size();
    if (buffer_.size() + bytes.size() > BufferSize) {
        flushBuffer();
    }
    buffer_.append(bytes);
}

void ScratchFile::flushBuffer() {
    std::string_view bytes = buffer_;
    while (status_.isOk() && !bytes.empty()) {
        if (fd_ < 0) {
            status_ = Status::failure("temporary file", "not open");
            break;
        }
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR) {
                status_ = Status::fromErrno("temporary file", errno);
            }
            continue;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    buffer_.clear();
}

Status ScratchFile::copyTo(WritableFile& target) {
    flushBuffer();
    if (!status_.isOk() || size_ == 0) {
        return status_;
    }
    std::string chunk(BufferSize, '\0');
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd_, chunk.data(), chunk.size(), offset);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Status::fromErrno("temporary file", errno);
        }
        if (got == 0) {
            return Status::ok();
        }
        offset += got;
        if (Status appended =
                target.append(std::string_view(chunk.data(), static_cast<size_t>(got)));
            !appended.isOk()) {
            return appended;
        }
    }
}

}  // namespace kolvane
