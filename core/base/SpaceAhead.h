// Room set aside for a file before the bytes written into it, so that the file system
// allocates its blocks in one step instead of block by block as the bytes come; what
// is left beyond the file's end is given back when the file is finished.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/base/Status.h"

namespace kolvane {

class SpaceAhead {
public:
    // Room for the file's first `bytes` bytes.
    void reserve(int fd, uint64_t bytes);
    // The file holds all it will, `end` bytes: the room beyond is given back. A
    // failure names `target`.
    Status finish(int fd, uint64_t end, const std::filesystem::path& target);

private:
    uint64_t reserved_ = 0;  // bytes set aside from the file's start
};

}  // namespace kolvane
