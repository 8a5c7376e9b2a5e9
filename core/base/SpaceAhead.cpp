#include "core/base/SpaceAhead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kolvane {

void SpaceAhead::reserve(int fd, uint64_t bytes) {
    if (bytes <= reserved_) {
        return;
    }
    // The file keeps the size of the bytes written, so a reader never sees the room.
    // Where it is not offered, or there is no room, the writes find their own blocks
    // and report a full disk themselves; part of the room may be set aside all the
    // same, and is given back with the rest.
    static_cast<void>(::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(reserved_),
                                  static_cast<off_t>(bytes - reserved_)));
    reserved_ = bytes;
}

Status SpaceAhead::finish(int fd, uint64_t end, const std::filesystem::path& target) {
    if (reserved_ <= end) {
        return Status::ok();
    }
    // Cut to its own length, a file frees the blocks beyond its end.
    while (::ftruncate(fd, static_cast<off_t>(end)) != 0) {
        if (errno != EINTR) {
            return Status::fromErrno(target.string(), errno);
        }
    }
    reserved_ = end;
    return Status::ok();
}

}  // namespace kolvane
