/*
 * Loops around read(), write() and writev() that carry on after an interrupted call or a partial
 * transfer until the whole size is through. Reading reports just a count, writing a Status with
 * the error.
 */
#include "core/base/DescriptorIo.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kolvane {

size_t readFull(int fd, char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The end of the file and an error both stop here, so a caller sees just a count below
        // `size`.
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

Status writeAll(int fd, std::string_view bytes, const std::filesystem::path& target) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Status::fromErrno(target.string(), errno);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return Status::ok();
}

// At most a few dozen pieces come at once, far below the system's limit of 1024.
constexpr size_t MostPieces = 64;

Status writeAllPieces(int fd, std::span<const std::string_view> pieces,
                      const std::filesystem::path& target) {
    // The array below holds 64 entries, so a longer list goes in groups: 150 pieces as 64, 64 and
    // 22.
    while (pieces.size() > MostPieces) {
        if (Status written = writeAllPieces(fd, pieces.first(MostPieces), target);
            !written.isOk()) {
            return written;
        }
        pieces = pieces.subspan(MostPieces);
    }
    iovec vectors[MostPieces];
    size_t count = 0;
    for (const std::string_view piece : pieces) {
        vectors[count++] = {const_cast<char*>(piece.data()), piece.size()};
    }
    iovec* next = vectors;
    while (count > 0) {
        ssize_t written = ::writev(fd, next, static_cast<int>(count));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Status::fromErrno(target.string(), errno);
        }
        // A short write: on from the first byte not written.
        auto left = static_cast<size_t>(written);
        // With pieces of 10, 20 and 30 bytes and 25 written, the first is passed over and the
        // second goes on after its first 15 bytes, with 5 left. The >= also passes over empty
        // pieces, which would otherwise keep the count above zero.
        while (count > 0 && left >= next->iov_len) {
            left -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + left;
            next->iov_len -= left;
        }
    }
    return Status::ok();
}

}  // namespace kolvane
