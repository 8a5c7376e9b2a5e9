/*
 * Takes an exclusive flock() on a descriptor of the folder, kept open for as long as the lock or
 * the wait for it lasts: tryLock() opens it, wait() blocks on it, release() closes it.
 */
#include "core/base/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kolvane {

FolderLock::~FolderLock() {
    release();
}

FolderLock::Outcome FolderLock::tryLock(const std::filesystem::path& folder) {
    // A lock from an earlier call is given up first, even if the new one fails.
    release();
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        return Outcome::Unavailable;
    }
    int locked;
    while ((locked = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        held_ = true;
        return Outcome::Held;
    }
    // The descriptor stays open here, since wait() needs it.
    if (errno == EWOULDBLOCK) {
        return Outcome::Busy;
    }
    // A file system without such locks: there is nothing to wait for.
    release();
    return Outcome::Unavailable;
}

bool FolderLock::wait() {
    if (fd_ < 0) {
        return false;
    }
    int locked;
    while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    held_ = locked == 0;
    return held_;
}

void FolderLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // the lock goes with the descriptor
        fd_ = -1;
    }
    held_ = false;
}

}  // namespace kolvane
