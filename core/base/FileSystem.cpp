/*
 * Gives files and file systems their default behavior, and runs the create, append and commit
 * sequence for a whole text. Both appending defaults end in append(), so a subclass that supplies
 * just that still takes lists of pieces and parts of open files.
 */
#include "core/base/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace kolvane {
namespace {

// What appendFile() reads into memory at a time.
constexpr size_t AppendPiece = 64 * 1024;

}  // namespace

void FileSystem::closeLater(int fd) {
    ::close(fd);
}

Status WritableFile::appendPieces(std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        if (Status appended = append(piece); !appended.isOk()) {
            return appended;
        }
    }
    return Status::ok();
}

// pread() is given its offset, so the read position of `fd` stays where it was.
Status WritableFile::appendFile(int fd, unsigned long long offset, unsigned long long size) {
    std::string piece(std::min<unsigned long long>(size, AppendPiece), '\0');
    while (size > 0) {
        const ssize_t got =
            ::pread(fd, piece.data(), std::min<unsigned long long>(size, piece.size()),
                    static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // An end before `size` bytes is a failure too, reported as EIO since errno is not set
        // then.
        if (got <= 0) {
            return Status::fromErrno("temporary file", got < 0 ? errno : EIO);
        }
        if (Status appended = append(std::string_view(piece.data(), static_cast<size_t>(got)));
            !appended.isOk()) {
            return appended;
        }
        offset += static_cast<unsigned long long>(got);
        size -= static_cast<unsigned long long>(got);
    }
    return Status::ok();
}

Status writeWholeFile(FileSystem& fileSystem, const std::filesystem::path& target,
                      Durability durability, std::string_view bytes) {
    std::unique_ptr<WritableFile> file;
    Status status = fileSystem.createReplacing(target, durability, file);
    if (!status.isOk()) {
        return status;
    }
    status = file->append(bytes);
    // Returning without commit() destroys the file, which leaves the old target in place.
    if (!status.isOk()) {
        return status;
    }
    return file->commit();
}

}  // namespace kolvane
