// Writing whole files. A file written through here replaces the file of the same
// name only once it is complete: it goes to a temporary file in the target's folder
// and takes the target's place in one step by commit(). A new text equal to the old
// file's leaves that file untouched. Tests hand the core their own FileSystem to
// inject write failures.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/base/Status.h"

namespace kolvane {

class WritableFile {
public:
    // Destroying a file that was not committed removes its temporary file; the old
    // target stays untouched.
    virtual ~WritableFile() = default;

    virtual Status append(std::string_view bytes) = 0;
    // Appends the pieces in order as append() would, in one call to the system where
    // the file can: one large write costs less than many small ones.
    virtual Status appendPieces(std::span<const std::string_view> pieces);
    // Appends `size` bytes of the open file `fd` from `offset` on, as append() would.
    virtual Status appendFile(int fd, unsigned long long offset, unsigned long long size);
    // The file will most likely hold about `bytes` bytes (the size of the page it
    // replaces, as the last run left it): a file on disk sets room aside for them.
    virtual void expectSize(unsigned long long bytes) { static_cast<void>(bytes); }
    // Flushes everything, makes it durable where the file was created Synced, and
    // puts it in the target's place, unless the target already holds exactly these
    // bytes: then the target keeps its inode and modification time. After a failure
    // the temporary file is gone.
    virtual Status commit() = 0;
};

enum class Durability {
    // Handed to the system before the rename: survives a killed process. The old
    // file may be removed on another thread; FileSystem::finish() waits for it.
    Flushed,
    // Also synced to the disk before the rename: survives a power cut. The old file
    // is gone when commit() returns.
    Synced,
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual Status createReplacing(const std::filesystem::path& target, Durability durability,
                                   std::unique_ptr<WritableFile>& file) = 0;
    // Returns once the work left for later is done: the old files that committed
    // files replaced are gone, so that a run that has ended leaves none behind.
    virtual void finish() {}
    // Closes the open file `fd`, which may be the last hold on a replaced file: where
    // that frees its blocks, on a thread of its own, and finish() waits for it.
    virtual void closeLater(int fd);
    // Before a run writes into `folder`: removes the temporary files of the targets
    // named `targetNames` that an ended process left there (a killed run).
    virtual void removeLeftovers(const std::filesystem::path& folder,
                                 const std::set<std::string>& targetNames) {
        static_cast<void>(folder);
        static_cast<void>(targetNames);
    }

    // Told as a file the run has read is read once more for the same page, through the
    // same descriptor (a list, for its totals and then for its entries); tests change
    // the file there.
    virtual void readingAgain(const std::filesystem::path& file) { static_cast<void>(file); }

    // The real file system of the machine.
    static FileSystem& system();
};

// Replaces `target` with `bytes` as a whole.
Status writeWholeFile(FileSystem& fileSystem, const std::filesystem::path& target,
                      Durability durability, std::string_view bytes);

}  // namespace kolvane
