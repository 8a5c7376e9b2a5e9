#include "core/base/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

namespace kolvane {
namespace {

// A hidden name in the target's folder, so the rename stays on one file system and a
// web server does not list the file.
std::filesystem::path temporaryName(const std::filesystem::path& target) {
    static std::random_device entropy;
    return target.parent_path() / ("." + target.filename().string() + "." +
                                   std::to_string(::getpid()) + "." + std::to_string(entropy()));
}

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

class ReplacingFile final : public WritableFile {
public:
    // An `anonymous` file has no name until commit() links it into its folder, so a
    // killed process leaves nothing behind.
    ReplacingFile(int fd, bool anonymous, std::filesystem::path temporary,
                  std::filesystem::path target, Durability durability)
        : fd_(fd),
          anonymous_(anonymous),
          temporary_(std::move(temporary)),
          target_(std::move(target)),
          durability_(durability) {}

    ~ReplacingFile() override { discard(); }

    Status append(std::string_view bytes) override {
        if (fd_ < 0) {
            return Status::failure(target_.string(), "file already closed");
        }
        while (!bytes.empty()) {
            ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return Status::fromErrno(target_.string(), errno);
            }
            bytes.remove_prefix(static_cast<size_t>(written));
        }
        return Status::ok();
    }

    Status commit() override {
        if (fd_ < 0) {
            return Status::failure(target_.string(), "file already closed");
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
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            Status failed = Status::fromErrno(target_.string(), errno);
            ::unlink(temporary_.c_str());
            return failed;
        }
        if (durability_ == Durability::Synced) {
            syncFolder();
        }
        return Status::ok();
    }

private:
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
};

class SystemFileSystem final : public FileSystem {
public:
    Status createReplacing(const std::filesystem::path& target, Durability durability,
                           std::unique_ptr<WritableFile>& file) override {
        file.reset();
        if (target.filename().empty()) {
            return Status::failure(target.string(), "no file name");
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
                                                       durability);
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
        file = std::make_unique<ReplacingFile>(fd, false, temporary, target, durability);
        return Status::ok();
    }
};

}  // namespace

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
