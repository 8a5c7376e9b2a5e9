#include "core/base/FileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/DeferredRemoval.h"
#include "core/base/TemporaryName.h"

namespace kolvane {
namespace {

// The old file is compared in pieces of this size, read as the new text comes.
constexpr size_t ComparePiece = 64 * 1024;

// Creates a new file under a fresh temporary name; `path` gets the name.
int createNamed(const std::filesystem::path& target, std::filesystem::path& path) {
    for (int attempt = 0;; ++attempt) {
        path = temporaryName(target);
        // Created like any file, so a page gets the permissions the umask gives.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 100) {
            return fd;
        }
    }
}

// The existing target opened for comparing, or -1 when there is no regular file to
// compare with (none, a link, a FIFO, a device).
int openOldFile(const std::filesystem::path& target) {
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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

// Reads up to `size` bytes; fewer only at the end of the file or on an error.
size_t readFull(int fd, char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

Status writeAll(int fd, std::string_view bytes, const std::filesystem::path& target) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Status::fromErrno(target.string(), errno);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return Status::ok();
}

// At most a few dozen pieces come at once, far below the system's limit of 1024.
constexpr size_t MostPieces = 64;

Status writeAllPieces(int fd, std::span<const std::string_view> pieces,
                      const std::filesystem::path& target) {
    while (pieces.size() > MostPieces) {
        if (Status written = writeAllPieces(fd, pieces.first(MostPieces), target);
            !written.isOk()) {
            return written;
        }
        pieces = pieces.subspan(MostPieces);
    }
    iovec vectors[MostPieces];
    size_t count = 0;
    for (const std::string_view piece : pieces) {
        vectors[count++] = {const_cast<char*>(piece.data()), piece.size()};
    }
    iovec* next = vectors;
    while (count > 0) {
        ssize_t written = ::writev(fd, next, static_cast<int>(count));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Status::fromErrno(target.string(), errno);
        }
        // A short write: on from the first byte not written.
        auto left = static_cast<size_t>(written);
        while (count > 0 && left >= next->iov_len) {
            left -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + left;
            next->iov_len -= left;
        }
    }
    return Status::ok();
}

bool isRegularFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class ReplacingFile final : public WritableFile {
public:
    // An `anonymous` file has no name until commit() links it into its folder, so a
    // killed process leaves nothing behind. While the text written so far equals the
    // start of the old target (`oldFd`), nothing is written: the file only takes the
    // matching start from the old one when the two part.
    ReplacingFile(int fd, bool anonymous, std::filesystem::path temporary,
                  std::filesystem::path target, Durability durability, int oldFd)
        : fd_(fd),
          anonymous_(anonymous),
          temporary_(std::move(temporary)),
          target_(std::move(target)),
          durability_(durability),
          oldFd_(oldFd) {}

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
        return writeAll(fd_, bytes, target_);
    }

    Status appendPieces(std::span<const std::string_view> pieces) override {
        // While the old file is matched, piece by piece.
        if (fd_ < 0 || oldFd_ >= 0) {
            return WritableFile::appendPieces(pieces);
        }
        return writeAllPieces(fd_, pieces, target_);
    }

    Status writeAt(unsigned long long offset, std::string_view bytes) override {
        if (fd_ < 0) {
            return Status::failure(target_.string(), "file already closed");
        }
        // Bytes still matched against the old file are not in this one yet: where the
        // old file holds these bytes there too, it goes on matching; else they part.
        if (oldFd_ >= 0) {
            if (offset + bytes.size() <= matched_ && equalsOld(offset, bytes)) {
                return Status::ok();
            }
            if (Status parted = takeMatchingStart(); !parted.isOk()) {
                return parted;
            }
        }
        while (!bytes.empty()) {
            ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return Status::fromErrno(target_.string(), errno);
            }
            bytes.remove_prefix(static_cast<size_t>(written));
            offset += static_cast<unsigned long long>(written);
        }
        return Status::ok();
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
        if (durability_ == Durability::Synced && ::fsync(fd_) != 0) {
            Status failed = Status::fromErrno(target_.string(), errno);
            discard();
            return failed;
        }
        if (anonymous_) {
            // A name of its own first: linkat() cannot replace an existing file.
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            for (int attempt = 0;; ++attempt) {
                temporary_ = temporaryName(target_);
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(),
                             AT_SYMLINK_FOLLOW) == 0) {
                    break;
                }
                if (errno != EEXIST || attempt == 100) {
                    Status failed = Status::fromErrno(target_.string(), errno);
                    discard();
                    return failed;
                }
            }
            anonymous_ = false;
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
    // one keeps the temporary name and, for a Flushed file, is unlinked on another
    // thread; a killed process may leave it, and a later run removes it. It is never
    // written again: a reader that opened the page before keeps its old text whole.
    Status placeOverTarget() {
        if (isRegularFile(target_) && ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD,
                                                  target_.c_str(), RENAME_EXCHANGE) == 0) {
            if (durability_ == Durability::Synced) {
                syncFolder();
                // No run waits for these, and they are small.
                ::unlink(temporary_.c_str());
            } else {
                DeferredRemoval::system().remove(temporary_);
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

    bool equalsOld(unsigned long long offset, std::string_view bytes) {
        std::string old(bytes.size(), '\0');
        size_t got = 0;
        while (got < old.size()) {
            const ssize_t read = ::pread(oldFd_, old.data() + got, old.size() - got,
                                         static_cast<off_t>(offset + got));
            if (read < 0 && errno == EINTR) {
                continue;
            }
            if (read <= 0) {
                return false;
            }
            got += static_cast<size_t>(read);
        }
        return old == bytes;
    }

    // The two files part: the new one gets the start they share, copied in the
    // kernel, and from now on everything is written.
    Status takeMatchingStart() {
        Status status = Status::ok();
        off_t from = 0;
        size_t left = matched_;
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
    size_t matched_ = 0;  // bytes of the new text that equal the old file's start
    std::unique_ptr<char[]> compare_;
};

class SystemFileSystem final : public FileSystem {
public:
    Status createReplacing(const std::filesystem::path& target, Durability durability,
                           std::unique_ptr<WritableFile>& file) override {
        file.reset();
        // A folder in the file's place is found before anything is written, with the
        // reason the system gives for writing to one; a name ending in a separator
        // names a folder, or nothing.
        struct stat info {};
        const bool found = ::lstat(target.c_str(), &info) == 0;
        const int notFound = errno;
        if (found && S_ISDIR(info.st_mode)) {
            return Status::fromErrno(target.string(), EISDIR);
        }
        if (target.filename().empty()) {
            return Status::fromErrno(target.string(), found ? EISDIR : notFound);
        }
        const std::filesystem::path folder =
            target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
        // The temporary name is longer than the target's; a name too long for the
        // folder fails here, before anything is written.
        const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        if (nameMax > 0 &&
            temporaryName(target).filename().string().size() > static_cast<size_t>(nameMax)) {
            return Status::fromErrno(target.string(), ENAMETOOLONG);
        }
#ifdef O_TMPFILE
        // Linking an unnamed file needs /proc; where either is missing, a named
        // temporary file does the same, and a killed run may leave it behind.
        if (::access("/proc/self/fd", F_OK) == 0) {
            int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0) {
                file = std::make_unique<ReplacingFile>(fd, true, std::filesystem::path(), target,
                                                       durability, openOldFile(target));
                return Status::ok();
            }
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                return Status::fromErrno(target.string(), errno);
            }
        }
#endif
        std::filesystem::path temporary;
        int fd = createNamed(target, temporary);
        if (fd < 0) {
            return Status::fromErrno(target.string(), errno);
        }
        file = std::make_unique<ReplacingFile>(fd, false, temporary, target, durability,
                                               openOldFile(target));
        return Status::ok();
    }
};

}  // namespace

Status WritableFile::appendPieces(std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        if (Status appended = append(piece); !appended.isOk()) {
            return appended;
        }
    }
    return Status::ok();
}

Status WritableFile::writeAt(unsigned long long, std::string_view) {
    return Status::failure("file", "cannot be written back");
}

Status WritableFile::appendFile(int fd, unsigned long long offset, unsigned long long size) {
    std::string piece(std::min<unsigned long long>(size, ComparePiece), '\0');
    while (size > 0) {
        const ssize_t got =
            ::pread(fd, piece.data(), std::min<unsigned long long>(size, piece.size()),
                    static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return Status::fromErrno("temporary file", got < 0 ? errno : EIO);
        }
        if (Status appended = append(std::string_view(piece.data(), static_cast<size_t>(got)));
            !appended.isOk()) {
            return appended;
        }
        offset += static_cast<unsigned long long>(got);
        size -= static_cast<unsigned long long>(got);
    }
    return Status::ok();
}

FileSystem& FileSystem::system() {
    static SystemFileSystem fileSystem;
    return fileSystem;
}

Status writeWholeFile(FileSystem& fileSystem, const std::filesystem::path& target,
                      Durability durability, std::string_view bytes) {
    std::unique_ptr<WritableFile> file;
    Status status = fileSystem.createReplacing(target, durability, file);
    if (!status.isOk()) {
        return status;
    }
    status = file->append(bytes);
    if (!status.isOk()) {
        return status;
    }
    return file->commit();
}

}  // namespace kolvane
