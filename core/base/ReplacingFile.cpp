#include "core/base/ReplacingFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "core/base/DescriptorIo.h"
#include "core/base/SpaceAhead.h"
#include "core/base/TemporaryName.h"

namespace kolvane {
namespace {

// The old file is compared in pieces of this size, read as the new text comes.
constexpr size_t ComparePiece = 64 * 1024;

// The existing target opened for comparing, or -1 when there is no regular file to
// compare with (none, a link, a FIFO, a device); `missing` when there is nothing.
int openOldFile(const std::filesystem::path& target, bool& missing) {
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The size of a regular file; none for anything else or nothing.
std::optional<off_t> regularFileSize(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return info.st_size;
}

// An old file smaller than this is unlinked at once: freeing it costs less than the
// start of a thread.
constexpr off_t SmallOldFile = 256 * 1024;

class ReplacingFile final : public WritableFile {
public:
    // An `anonymous` file has no name until commit() links it into its folder, so a
    // killed process leaves nothing behind. While the text written so far equals the
    // start of the old target (`oldFd`), nothing is written: the file only takes the
    // matching start from the old one when the two part.
    ReplacingFile(int fd, bool anonymous, std::filesystem::path temporary,
                  std::filesystem::path target, Durability durability, int oldFd,
                  bool targetMissing, DeferredRemoval& removals)
        : fd_(fd),
          anonymous_(anonymous),
          temporary_(std::move(temporary)),
          target_(std::move(target)),
          durability_(durability),
          oldFd_(oldFd),
          targetMissing_(targetMissing),
          removals_(removals) {}

    ~ReplacingFile() override {
        closeOld();
        discard();
    }

    Status append(std::string_view bytes) override {
        if (fd_ < 0) {
            return Status::failure(target_.string(), "file already closed");
        }
        while (oldFd_ >= 0 && !bytes.empty()) {
            const std::string_view piece = bytes.substr(0, ComparePiece);
            if (!compare_) {
                compare_ = std::make_unique<char[]>(ComparePiece);
            }
            if (readFull(oldFd_, compare_.get(), piece.size()) != piece.size() ||
                std::memcmp(compare_.get(), piece.data(), piece.size()) != 0) {
                if (Status parted = takeMatchingStart(); !parted.isOk()) {
                    return parted;
                }
                break;
            }
            matched_ += piece.size();
            bytes.remove_prefix(piece.size());
        }
        return write(bytes);
    }

    Status appendPieces(std::span<const std::string_view> pieces) override {
        // While the old file is matched, piece by piece.
        if (fd_ < 0 || oldFd_ >= 0) {
            return WritableFile::appendPieces(pieces);
        }
        uint64_t bytes = 0;
        for (const std::string_view piece : pieces) {
            bytes += piece.size();
        }
        Status written = writeAllPieces(fd_, pieces, target_);
        end_ += bytes;
        return written;
    }

    // Set aside now, or once the text parts from the old file's: a text equal to it
    // writes nothing.
    void expectSize(unsigned long long bytes) override {
        expected_ = bytes;
        if (fd_ >= 0 && oldFd_ < 0) {
            space_.reserve(fd_, expected_);
        }
    }

    // In the kernel, unless the bytes must still be compared with the old file.
    Status appendFile(int fd, unsigned long long offset, unsigned long long size) override {
        if (fd_ < 0) {
            return Status::failure(target_.string(), "file already closed");
        }
        auto from = static_cast<off_t>(offset);
        const auto end = static_cast<off_t>(offset + size);
        while (oldFd_ < 0 && from < end) {
            const ssize_t copied =
                ::copy_file_range(fd, &from, fd_, nullptr, static_cast<size_t>(end - from), 0);
            if (copied < 0 && errno == EINTR) {
                continue;
            }
            if (copied <= 0) {
                break;  // the rest through memory, which reports a failure
            }
            end_ += static_cast<uint64_t>(copied);
        }
        return WritableFile::appendFile(fd, static_cast<unsigned long long>(from),
                                        static_cast<unsigned long long>(end - from));
    }

    Status commit() override {
        if (fd_ < 0) {
            return Status::failure(target_.string(), "file already closed");
        }
        if (oldFd_ >= 0) {
            char more = 0;
            if (readFull(oldFd_, &more, 1) == 0) {
                // The old file holds exactly the new text: it stays as it is, its
                // time and inode included.
                closeOld();
                discard();
                return Status::ok();
            }
            if (Status parted = takeMatchingStart(); !parted.isOk()) {
                discard();
                return parted;
            }
        }
        if (Status trimmed = space_.finish(fd_, end_, target_); !trimmed.isOk()) {
            discard();
            return trimmed;
        }
        if (durability_ == Durability::Synced && ::fsync(fd_) != 0) {
            Status failed = Status::fromErrno(target_.string(), errno);
            discard();
            return failed;
        }
        if (anonymous_) {
            if (Status named = nameUnnamed(); !named.isOk()) {
                discard();
                return named;
            }
        }
        int fd = fd_;
        fd_ = -1;
        // close() reports delayed write errors, as on some network file systems.
        if (::close(fd) != 0) {
            Status failed = Status::fromErrno(target_.string(), errno);
            ::unlink(temporary_.c_str());
            return failed;
        }
        if (Status placed = placeOverTarget(); !placed.isOk()) {
            ::unlink(temporary_.c_str());
            return placed;
        }
        return Status::ok();
    }

private:
    // The new file takes its place in one step. Exchanged with an old page, the old
    // one keeps the temporary name and, for a large Flushed file, is unlinked on another
    // thread; a killed process may leave it, and a later run removes it. It is never
    // written again: a reader that opened the page before keeps its old text whole.
    Status placeOverTarget() {
        if (temporary_ == target_) {  // linked under the target's name already
            if (durability_ == Durability::Synced) {
                syncFolder();
            }
            return Status::ok();
        }
        const std::optional<off_t> oldSize = regularFileSize(target_);
        if (oldSize && ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                                   RENAME_EXCHANGE) == 0) {
            if (durability_ == Durability::Synced) {
                syncFolder();
            }
            if (durability_ == Durability::Synced || *oldSize < SmallOldFile) {
                // No run waits for these, and they are small.
                ::unlink(temporary_.c_str());
            } else {
                removals_.remove(temporary_);
            }
            return Status::ok();
        }
        // Where the file system cannot exchange, or there is nothing to exchange with.
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            return Status::fromErrno(target_.string(), errno);
        }
        if (durability_ == Durability::Synced) {
            syncFolder();
        }
        return Status::ok();
    }

    // Where there was no target, the unnamed file takes its name in one step (a later
    // failure to close it takes the name away again); else, since linkat() cannot
    // replace a file, a name of its own first.
    Status nameUnnamed() {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (targetMissing_ &&
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = target_;
            anonymous_ = false;
            return Status::ok();
        }
        for (int attempt = 0;; ++attempt) {
            temporary_ = temporaryName(target_);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                anonymous_ = false;
                return Status::ok();
            }
            if (errno != EEXIST || attempt == 100) {
                return Status::fromErrno(target_.string(), errno);
            }
        }
    }

    // The two files part: the new one gets the start they share, copied in the
    // kernel, and from now on everything is written.
    Status takeMatchingStart() {
        Status status = Status::ok();
        off_t from = 0;
        size_t left = matched_;
        space_.reserve(fd_, expected_);
        end_ = matched_;
        while (left > 0) {
            ssize_t copied = ::copy_file_range(oldFd_, &from, fd_, nullptr, left, 0);
            if (copied < 0 && errno == EINTR) {
                continue;
            }
            if (copied <= 0) {
                break;
            }
            left -= static_cast<size_t>(copied);
        }
        // Where the kernel cannot copy between the two, through memory.
        std::unique_ptr<char[]> piece;
        while (left > 0 && status.isOk()) {
            if (!piece) {
                piece = std::make_unique<char[]>(ComparePiece);
            }
            const size_t want = std::min(left, ComparePiece);
            ssize_t got = ::pread(oldFd_, piece.get(), want, from);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                status = Status::fromErrno(target_.string(), got < 0 ? errno : EIO);
                break;
            }
            status =
                writeAll(fd_, std::string_view(piece.get(), static_cast<size_t>(got)), target_);
            from += got;
            left -= static_cast<size_t>(got);
        }
        closeOld();
        return status;
    }

    // Bytes the file takes at its end.
    Status write(std::string_view bytes) {
        end_ += bytes.size();
        return writeAll(fd_, bytes, target_);
    }

    void closeOld() {
        if (oldFd_ >= 0) {
            ::close(oldFd_);
            oldFd_ = -1;
        }
        compare_.reset();
    }

    void discard() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
            if (!anonymous_) {
                ::unlink(temporary_.c_str());
            }
        }
    }

    // Makes the rename itself durable; a failure here leaves a complete file behind.
    void syncFolder() {
        std::filesystem::path folder = target_.parent_path();
        int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    int fd_;
    bool anonymous_;
    std::filesystem::path temporary_;
    std::filesystem::path target_;
    Durability durability_;
    int oldFd_;
    bool targetMissing_;  // when the file was created
    size_t matched_ = 0;  // bytes of the new text that equal the old file's start
    std::unique_ptr<char[]> compare_;
    uint64_t end_ = 0;  // bytes in the new file
    uint64_t expected_ = 0;
    SpaceAhead space_;
    DeferredRemoval& removals_;
};

}  // namespace

std::unique_ptr<WritableFile> replacingFile(int fd, bool anonymous, std::filesystem::path temporary,
                                            std::filesystem::path target, Durability durability,
                                            DeferredRemoval& removals) {
    bool missing = false;
    const int oldFd = openOldFile(target, missing);
    return std::make_unique<ReplacingFile>(fd, anonymous, std::move(temporary), std::move(target),
                                           durability, oldFd, missing, removals);
}

}  // namespace kolvane
