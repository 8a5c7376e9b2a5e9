// Reading and writing an open file descriptor whole, through interrupted and short
// calls, for the files the file system writes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

#include "core/base/Status.h"

namespace kolvane {

// Reads up to `size` bytes; fewer only at the end of the file or on an error.
size_t readFull(int fd, char* data, size_t size);

// Writes all of `bytes`; a failure names `target`.
Status writeAll(int fd, std::string_view bytes, const std::filesystem::path& target);

// Writes the pieces in order, in as few calls as the system allows.
Status writeAllPieces(int fd, std::span<const std::string_view> pieces,
                      const std::filesystem::path& target);

}  // namespace kolvane
