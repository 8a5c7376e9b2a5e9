// The machine's file system: pages written through unnamed temporary files where the
// folder allows them, named ones elsewhere.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/base/DeferredRemoval.h"
#include "core/base/FileSystem.h"
#include "core/base/ReplacingFile.h"
#include "core/base/TemporaryName.h"

namespace kolvane {
namespace {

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
                file =
                    replacingFile(fd, true, std::filesystem::path(), target, durability, removals_);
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
        file = replacingFile(fd, false, temporary, target, durability, removals_);
        return Status::ok();
    }

    void finish() override {
        removals_.finish();
    }
    void closeLater(int fd) override {
        removals_.close(fd);
    }
    void removeLeftovers(const std::filesystem::path& folder,
                         const std::set<std::string>& targetNames) override {
        removeLeftoverTemporaries(folder, targetNames);
    }

private:
    DeferredRemoval removals_;
};

}  // namespace

FileSystem& FileSystem::system() {
    static SystemFileSystem fileSystem;
    return fileSystem;
}

}  // namespace kolvane
