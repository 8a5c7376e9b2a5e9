// Writing whole files. A file written through here replaces the file of the same
// name only once it is complete: it goes to a temporary file in the target's folder
// and is renamed over the target by commit(). Tests hand the core their own
// FileSystem to inject write failures.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "core/base/Status.h"

namespace kolvane {

class WritableFile {
public:
    // Destroying a file that was not committed removes its temporary file; the old
    // target stays untouched.
    virtual ~WritableFile() = default;

    virtual Status append(std::string_view bytes) = 0;
    // Flushes everything, makes it durable where the file was created Synced, and
    // renames it over the target. After a failure the temporary file is gone.
    virtual Status commit() = 0;
};

enum class Durability {
    Flushed,  // handed to the system before the rename: survives a killed process
    Synced,   // also synced to the disk before the rename: survives a power cut
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual Status createReplacing(const std::filesystem::path& target, Durability durability,
                                   std::unique_ptr<WritableFile>& file) = 0;

    // The real file system of the machine.
    static FileSystem& system();
};

// Replaces `target` with `bytes` as a whole.
Status writeWholeFile(FileSystem& fileSystem, const std::filesystem::path& target,
                      Durability durability, std::string_view bytes);

}  // namespace kolvane
