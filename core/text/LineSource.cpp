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
// At most this many bytes are taken back from a cut so as not to split a character.
constexpr int LongestUtf8Tail = 3;

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Leaves out every byte 26 of buffer[from, end); returns the new end.
size_t dropCtrlZs(UnclearedBytes& buffer, size_t from, size_t end) {
    char* const first = buffer.data() + from;
    char* const last = buffer.data() + end;
    if (std::memchr(first, CtrlZByte, end - from) == nullptr) {
        return end;
    }
    return static_cast<size_t>(std::remove(first, last, CtrlZByte) - buffer.data());
}

bool isDevice(const struct stat& info) {
    return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
}

Status deviceStatus(const std::filesystem::path& path) {
    return Status::failure(path.string(), "is a device, not a file");
}

}  // namespace

LineSource::~LineSource() {
    close();
}

Status LineSource::open(const std::filesystem::path& path, CtrlZ ctrlZ, LoneCr loneCr) {
    close();
    // A device is refused before it is opened: opening some (a tape) acts on them.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && isDevice(info)) {
        return deviceStatus(path);
    }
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
    if (::fstat(fd, &info) != 0) {
        Status failed = Status::fromErrno(path.string(), errno);
        ::close(fd);
        return failed;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Status::fromErrno(path.string(), EISDIR);
    }
    if (isDevice(info)) {
        ::close(fd);
        return deviceStatus(path);
    }
    fd_ = fd;
    restart(ctrlZ, loneCr);
    return Status::ok();
}

bool LineSource::rewind() {
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
        return false;
    }
    restart(openedCtrlZ_, loneCr_);
    return true;
}

void LineSource::restart(CtrlZ ctrlZ, LoneCr loneCr) {
    ctrlZ_ = openedCtrlZ_ = ctrlZ;
    loneCr_ = loneCr;
    buffer_.resize(ReadSize);
    begin_ = end_ = 0;
    atEnd_ = false;
    skipLineFeed_ = false;
    lineFeedKnown_ = false;
    lineNumber_ = 0;
    lineCut_ = false;
    cutLineCount_ = 0;
    endedAtCtrlZ_ = false;
    digest_.reset();
    readFailed_ = false;
    endRead_ = false;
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
            readFailed_ = got < 0;
            endRead_ = got == 0;
            atEnd_ = true;
            return false;
        }
        if (digest_) {
            digest_->add(std::string_view(buffer_.data() + end_, static_cast<size_t>(got)));
        }
        size_t fresh = end_;
        end_ += static_cast<size_t>(got);
        if (ctrlZ_ == CtrlZ::EndsTheFile) {
            const void* ctrlZ = std::memchr(buffer_.data() + fresh, CtrlZByte, end_ - fresh);
            if (ctrlZ) {
                readEnd_ = end_;
                end_ = static_cast<size_t>(static_cast<const char*>(ctrlZ) - buffer_.data());
                ctrlZAt_ = end_;
                atEnd_ = true;
                endedAtCtrlZ_ = true;
            }
        } else if (ctrlZ_ == CtrlZ::Skipped) {
            end_ = dropCtrlZs(buffer_, fresh, end_);
            if (end_ == fresh) {
                continue;  // nothing but bytes 26: read on
            }
        }
        return true;
    }
}

void LineSource::readPastCtrlZ() {
    if (!endedAtCtrlZ_ || fd_ < 0) {
        return;
    }
    endedAtCtrlZ_ = false;
    ctrlZ_ = CtrlZ::Skipped;
    // Every line before the byte 26 has been handed out (or cut short, its end dropped).
    const size_t after = ctrlZAt_ + 1;
    std::memmove(buffer_.data() + end_, buffer_.data() + after, readEnd_ - after);
    end_ = dropCtrlZs(buffer_, end_, end_ + (readEnd_ - after));
    atEnd_ = false;
    lineFeedKnown_ = false;
}

void LineSource::digestBytes() {
    digest_ = std::make_unique<FileBytesDigest>();
}

std::optional<DigestValue> LineSource::bytesDigest() {
    const std::unique_ptr<FileBytesDigest> digest = std::move(digest_);
    if (!digest || fd_ < 0) {
        return std::nullopt;
    }
    std::vector<char> block(endRead_ || readFailed_ ? 0 : ReadSize);
    while (!endRead_ && !readFailed_) {
        const ssize_t got = ::read(fd_, block.data(), block.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        readFailed_ = got < 0;
        endRead_ = got == 0;
        if (got > 0) {
            digest->add(std::string_view(block.data(), static_cast<size_t>(got)));
        }
    }
    if (readFailed_) {
        return std::nullopt;
    }
    return digest->value();
}

size_t LineSource::findLineEnd(size_t from) {
    const char* data = buffer_.data();
    // memchr is much faster than a loop over the bytes. The next LF is kept, so that
    // a list of CR-only line ends is not searched for an LF again at every line.
    if (!lineFeedKnown_ || lineFeed_ < from) {
        const void* found = std::memchr(data + from, '\n', end_ - from);
        lineFeed_ = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : end_;
        lineFeedKnown_ = true;
    }
    if (loneCr_ == LoneCr::IsText) {
        return lineFeed_;
    }
    const void* carriageReturn = std::memchr(data + from, '\r', lineFeed_ - from);
    return carriageReturn ? static_cast<size_t>(static_cast<const char*>(carriageReturn) - data)
                          : lineFeed_;
}

std::string_view LineSource::takeLine(size_t lineEnd, bool overlong, bool onlyCrsSkipped) {
    const char* data = buffer_.data();
    size_t length = overlong ? LongestLine : lineEnd - begin_;
    // Settings: CRs before the LF belong to the line end. When all that was skipped of
    // a long line is such CRs, the line itself is not too long.
    const bool stripCrs = loneCr_ == LoneCr::IsText && (!overlong || onlyCrsSkipped);
    if (stripCrs) {
        while (length > 0 && data[begin_ + length - 1] == '\r') {
            --length;
        }
    } else if (overlong) {
        // The byte after the cut is kept, so the cut can move before a character
        // that it would split.
        for (int back = 0;
             back < LongestUtf8Tail && length > 0 && isUtf8Continuation(data[begin_ + length]);
             ++back) {
            --length;
        }
        lineCut_ = true;
        ++cutLineCount_;
    }
    const std::string_view line(data + begin_, length);
    ++lineNumber_;
    if (lineEnd >= end_) {
        begin_ = end_;
        return line;
    }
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
    return line;
}

bool LineSource::next(std::string_view& line) {
    line = {};
    lineCut_ = false;
    if (fd_ < 0) {
        return false;
    }
    size_t scanned = begin_;
    // A line longer than LongestLine keeps its first LongestLine bytes and the one
    // after them; the rest is dropped from the buffer as it is read.
    bool overlong = false;
    bool onlyCrsSkipped = true;
    for (;;) {
        // A CR at the end of the last buffer may have been followed by this LF.
        if (skipLineFeed_ && begin_ < end_) {
            skipLineFeed_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
            }
            scanned = begin_;
        }
        const size_t lineEnd = findLineEnd(scanned);
        const size_t kept = begin_ + LongestLine;
        if (!overlong && lineEnd - begin_ > LongestLine) {
            overlong = true;
            scanned = kept;
        }
        if (overlong && loneCr_ == LoneCr::IsText && onlyCrsSkipped) {
            onlyCrsSkipped = std::all_of(buffer_.data() + scanned, buffer_.data() + lineEnd,
                                         [](char c) { return c == '\r'; });
        }
        if (lineEnd < end_) {
            line = takeLine(lineEnd, overlong, onlyCrsSkipped);
            return true;
        }
        if (overlong) {
            end_ = kept + 1;
        }
        scanned = end_ - begin_;
        const bool filled = fill();
        lineFeedKnown_ = false;  // the buffer has moved or grown
        scanned += begin_;
        if (!filled) {
            if (begin_ < end_) {
                line = takeLine(end_, overlong, onlyCrsSkipped);
                return true;
            }
            return false;
        }
    }
}

}  // namespace kolvane
