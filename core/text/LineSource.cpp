#include "core/text/LineSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kolvane {
namespace {

constexpr size_t ReadSize = 64 * 1024;
constexpr char CtrlZByte = 26;

}  // namespace

LineSource::~LineSource() {
    close();
}

Status LineSource::open(const std::filesystem::path& path, CtrlZ ctrlZ) {
    close();
    // Not blocking in open(): a FIFO without a writer would hold the run forever.
    // Reads block again afterwards; such a FIFO then reads as an empty file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return Status::fromErrno(path.string(), errno);
    }
    if (const int flags = ::fcntl(fd, F_GETFL);
        flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        Status failed = Status::fromErrno(path.string(), errno);
        ::close(fd);
        return failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Status failed = Status::fromErrno(path.string(), errno);
        ::close(fd);
        return failed;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Status::fromErrno(path.string(), EISDIR);
    }
    fd_ = fd;
    ctrlZ_ = ctrlZ;
    buffer_.resize(ReadSize);
    begin_ = end_ = 0;
    atEnd_ = false;
    skipLineFeed_ = false;
    lineFeedKnown_ = false;
    return Status::ok();
}

void LineSource::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    atEnd_ = true;
    begin_ = end_ = 0;
}

bool LineSource::fill() {
    if (atEnd_) {
        return false;
    }
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() - end_ < ReadSize) {
        buffer_.resize(end_ + ReadSize);
    }
    for (;;) {
        ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            atEnd_ = true;
            return false;
        }
        size_t fresh = end_;
        end_ += static_cast<size_t>(got);
        if (ctrlZ_ == CtrlZ::EndsTheFile) {
            const void* ctrlZ = std::memchr(buffer_.data() + fresh, CtrlZByte, end_ - fresh);
            if (ctrlZ) {
                end_ = static_cast<size_t>(static_cast<const char*>(ctrlZ) - buffer_.data());
                atEnd_ = true;
            }
        }
        return true;
    }
}

bool LineSource::next(std::string& line) {
    line.clear();
    if (fd_ < 0) {
        return false;
    }
    size_t scanned = begin_;
    for (;;) {
        // A CR at the end of the last buffer may have been followed by this LF.
        if (skipLineFeed_ && begin_ < end_) {
            skipLineFeed_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
            }
            scanned = begin_;
        }
        const char* data = buffer_.data();
        // memchr is much faster than a loop over the bytes. The next LF is kept, so that
        // a list of CR-only line ends is not searched for an LF again at every line.
        if (!lineFeedKnown_ || lineFeed_ < scanned) {
            const void* found = std::memchr(data + scanned, '\n', end_ - scanned);
            lineFeed_ = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : end_;
            lineFeedKnown_ = true;
        }
        const void* carriageReturn = std::memchr(data + scanned, '\r', lineFeed_ - scanned);
        const size_t lineEnd =
            carriageReturn ? static_cast<size_t>(static_cast<const char*>(carriageReturn) - data)
                           : lineFeed_;
        if (lineEnd < end_) {
            line.assign(data + begin_, lineEnd - begin_);
            begin_ = lineEnd + 1;
            if (data[lineEnd] == '\r') {
                if (begin_ < end_) {
                    if (data[begin_] == '\n') {
                        ++begin_;
                    }
                } else {
                    skipLineFeed_ = true;
                }
            }
            return true;
        }
        scanned = end_ - begin_;
        const bool filled = fill();
        lineFeedKnown_ = false;  // the buffer has moved or grown
        scanned += begin_;
        if (!filled) {
            if (begin_ < end_) {
                line.assign(buffer_.data() + begin_, end_ - begin_);
                begin_ = end_;
                return true;
            }
            return false;
        }
    }
}

}  // namespace kolvane
