/*
 * Writes files so that a target holds either its old content or the complete new one.
 * createReplacing() opens a temporary file beside the target, append() fills it, and commit()
 * closes it and renames it over the target. A ReplacingFile destroyed without a commit removes its
 * temporary file, so callers can simply return on an error. writeWholeFile() runs the whole
 * sequence for bytes already in memory.
 */
#include "FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

namespace kolvane {
namespace {

// Owns the descriptor and the temporary file. An `fd_` of -1 means closed: append() and commit()
// then refuse, and discard() does nothing.
class ReplacingFile final : public WritableFile {
public:
    ReplacingFile(int fd, std::filesystem::path temporary, std::filesystem::path target,
                  Durability durability)
        : fd_(fd),
          temporary_(std::move(temporary)),
          target_(std::move(target)),
          durability_(durability) {}

    ~ReplacingFile() override { discard(); }

    Status append(std::string_view bytes) override {
        if (fd_ < 0) {
            return Status::failure(target_.string(), "file already closed");
        }
        // write() may take fewer bytes than offered: if it takes 6 of 10, the next round offers
        // the last 4. A call interrupted by a signal is repeated with the same bytes.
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
        // The data must be on disk before the rename; otherwise a power cut could leave the new
        // name on a file without its content.
        if (durability_ == Durability::Synced && ::fsync(fd_) != 0) {
            // The error is captured before discard(), whose system calls may change errno.
            Status failed = Status::fromErrno(target_.string(), errno);
            discard();
            return failed;
        }
        int fd = fd_;
        // Cleared before close(), because Linux releases the descriptor even when close() reports
        // an error; a second close could hit a file opened since under the same number.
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
            ::unlink(temporary_.c_str());
        }
    }

    // Makes the rename itself durable; a failure here leaves a complete file behind.
    void syncFolder() {
        std::filesystem::path folder = target_.parent_path();
        // A target given as a bare file name has an empty parent path, which means the current
        // folder.
        int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    int fd_;
    std::filesystem::path temporary_;
    std::filesystem::path target_;
    Durability durability_;
};

class SystemFileSystem final : public FileSystem {
public:
    Status createReplacing(const std::filesystem::path& target, Durability durability,
                           std::unique_ptr<WritableFile>& file) override {
        // On failure the caller is left with a null pointer, not with an earlier file.
        file.reset();
        if (target.filename().empty()) {
            return Status::failure(target.string(), "no file name");
        }
        // A hidden name in the same folder, so the rename stays on one file system
        // and a web server does not list the half-written file. Created like any
        // file, so the page gets the permissions the system's umask gives.
        std::random_device entropy;
        for (int attempt = 0;; ++attempt) {
            // For "site/a.htm", process 812 and the random number 77 this gives
            // "site/.a.htm.812.77".
            std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) +
                               "." + std::to_string(entropy());
            std::filesystem::path temporary = target.parent_path() / name;
            int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                file = std::make_unique<ReplacingFile>(fd, temporary, target, durability);
                return Status::ok();
            }
            // O_EXCL makes open() fail with EEXIST when the name is taken, and only that is worth
            // another random number. Other errors end the loop at once, and so does the 101st
            // collision.
            if (errno != EEXIST || attempt == 100) {
                return Status::fromErrno(target.string(), errno);
            }
        }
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
    // Returning destroys `file`, which removes the temporary file and leaves the target as it was.
    if (!status.isOk()) {
        return status;
    }
    return file->commit();
}

}  // namespace kolvane
