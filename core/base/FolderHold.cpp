#include "core/base/FolderHold.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kolvane {

namespace {

// The whole file, as a lock of an open file description: two descriptors of one
// process do not share it.
struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

FolderHold::~FolderHold() {
    release();
}

bool FolderHold::hold(const std::filesystem::path& folder) {
    release();
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        return false;
    }
    struct flock lock = wholeFile(F_RDLCK);
    int held;
    while ((held = ::fcntl(fd_, F_OFD_SETLK, &lock)) != 0 && errno == EINTR) {
    }
    if (held != 0) {
        release();
        return false;
    }
    return true;
}

bool FolderHold::othersHold() const {
    if (fd_ < 0) {
        return false;
    }
    // Asked as for a lock of its own kind that no reader allows: every other holder
    // stands in its way, this one's own hold does not.
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd_, F_OFD_GETLK, &lock) != 0) {
        return false;
    }
    return lock.l_type != F_UNLCK;
}

void FolderHold::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // the hold goes with the descriptor
        fd_ = -1;
    }
}

}  // namespace kolvane
