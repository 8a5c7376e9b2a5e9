#include "core/lists/ArchiveDescription.h"
#include "core/text/AsciiCase.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace kolvane {
namespace {

constexpr std::string_view DizName = "file_id.diz";
constexpr std::string_view SdiName = "desc.sdi";

ArchiveDescription& fail(ArchiveDescription& result, ArchiveTrouble trouble, std::string reason) {
    result.text.clear();
    result.trouble = trouble;
    result.status = Status::failure("the archive", std::move(reason));
    return result;
}

// The library's failure: its own reason, and the trouble its error number tells.
ArchiveDescription& failReading(ArchiveDescription& result, archive* reading) {
    const char* text = archive_error_string(reading);
    std::string reason = text != nullptr && *text != '\0' ? text : "cannot be read";
    switch (archive_errno(reading)) {
        case EFBIG:
            return fail(result, ArchiveTrouble::TooMuch, std::move(reason));
        case EIO:
            return fail(result, ArchiveTrouble::Unreadable, std::move(reason));
        default:
            return fail(result,
                        reason.find("ncrypt") != std::string::npos ||
                                reason.find("assphrase") != std::string::npos
                            ? ArchiveTrouble::Encrypted
                            : ArchiveTrouble::Damaged,
                        std::move(reason));
    }
}

bool namedAs(const char* path, std::string_view wanted) {
    if (path == nullptr) {
        return false;
    }
    std::string_view name(path);
    while (name.starts_with("./")) {
        name.remove_prefix(2);
    }
    if (name.size() != wanted.size()) {
        return false;  // also leaves out every name below a folder
    }
    return lowerAsciiCopy(name) == wanted;
}

struct ArchiveFree {
    void operator()(archive* reading) const { archive_read_free(reading); }
};
using ArchiveReading = std::unique_ptr<archive, ArchiveFree>;

// The readers an archive's first bytes call for, so that no other is made for it: a
// run reads thousands of archives, and making every reader costs more than reading.
// A self-extracting program (MZ) may carry any of the archives it unpacks.
enum class Readers { Zip, Rar, SevenZip, Cab, Lha, Tar, All };

Readers readersFor(std::string_view head) {
    const auto starts = [&](std::string_view magic, size_t at = 0) {
        return head.size() >= at + magic.size() && head.substr(at, magic.size()) == magic;
    };
    if (starts("PK")) {
        return Readers::Zip;
    }
    if (starts("Rar!")) {
        return Readers::Rar;
    }
    if (starts("7z\xBC\xAF\x27\x1C")) {
        return Readers::SevenZip;
    }
    if (starts("MSCF")) {
        return Readers::Cab;
    }
    if (starts("-lh", 2) || starts("-lz", 2)) {
        return Readers::Lha;
    }
    if (starts("\x1F\x8B") || starts("BZh") ||
        starts("\xFD"
               "7zXZ") ||
        starts("\x28\xB5\x2F\xFD") || starts("\x1F\x9D") || starts("\x5D\x00\x00") ||
        starts("ustar", 257)) {
        return Readers::Tar;
    }
    return Readers::All;
}

// Only the formats and filters built into the library: the ones that would start
// another program for an upload are left out.
ArchiveReading newReading(Readers readers) {
    ArchiveReading reading(archive_read_new());
    if (!reading) {
        return reading;
    }
    archive* a = reading.get();
    const bool all = readers == Readers::All;
    if (all || readers == Readers::Zip) {
        archive_read_support_format_zip(a);
    }
    if (all || readers == Readers::Lha) {
        archive_read_support_format_lha(a);
    }
    if (all || readers == Readers::Rar) {
        archive_read_support_format_rar(a);
        archive_read_support_format_rar5(a);
    }
    if (all || readers == Readers::SevenZip) {
        archive_read_support_format_7zip(a);
    }
    if (all || readers == Readers::Cab) {
        archive_read_support_format_cab(a);
    }
    if (all || readers == Readers::Tar) {
        archive_read_support_format_tar(a);
        archive_read_support_filter_gzip(a);
        archive_read_support_filter_bzip2(a);
        archive_read_support_filter_xz(a);
        archive_read_support_filter_lzma(a);
        archive_read_support_filter_zstd(a);
        archive_read_support_filter_compress(a);
    }
    return reading;
}

// Reads the entry's data up to one byte past the limit; false on a failure.
bool readData(archive* reading, std::string& into, ArchiveDescription& result) {
    into.clear();
    char buffer[16 * 1024];
    for (;;) {
        const la_ssize_t got = archive_read_data(reading, buffer, sizeof buffer);
        if (got < 0) {
            failReading(result, reading);
            return false;
        }
        if (got == 0) {
            return true;
        }
        into.append(buffer, static_cast<size_t>(got));
        if (into.size() > ArchiveDescriptionLimit) {
            fail(result, ArchiveTrouble::TooLarge,
                 std::string(troubleText(ArchiveTrouble::TooLarge)));
            return false;
        }
    }
}

// Looks through the members of an opened archive.
ArchiveDescription describe(archive* reading) {
    ArchiveDescription result;
    std::optional<std::string> sdi;
    archive_entry* entry = nullptr;
    for (size_t members = 0;; ++members) {
        const int read = archive_read_next_header(reading, &entry);
        if (read == ARCHIVE_EOF) {
            break;
        }
        if (members == 0) {
            // A file no reader took is no archive; one it took is, readable or not.
            result.archive = archive_format(reading) != 0;
            if (!result.archive) {
                return result;
            }
        }
        if (read < ARCHIVE_WARN) {
            return failReading(result, reading);
        }
        if (members == ArchiveMemberLimit) {
            return fail(result, ArchiveTrouble::TooMany,
                        std::string(troubleText(ArchiveTrouble::TooMany)));
        }
        const bool diz = namedAs(archive_entry_pathname(entry), DizName);
        if (!diz && (sdi || !namedAs(archive_entry_pathname(entry), SdiName))) {
            continue;
        }
        if (archive_entry_filetype(entry) != AE_IFREG) {
            continue;
        }
        if (archive_entry_is_encrypted(entry)) {
            return fail(result, ArchiveTrouble::Encrypted, "the description is encrypted");
        }
        std::string text;
        if (!readData(reading, text, result)) {
            return result;
        }
        if (diz) {
            result.text = std::move(text);
            return result;
        }
        sdi = std::move(text);
    }
    if (sdi) {
        result.text = std::move(*sdi);
    }
    return result;
}

// The archive's file, read where the library last sought, through a budget of bytes.
// The block read last stays held, so that an archive no larger than it is read with
// one call and the library's jumps within it (to the directory at its end, back to a
// member) cost none; seeking is only a number, and the size the one the file had
// when it was opened.
struct BudgetedFile {
    int descriptor = -1;
    la_int64_t size = 0;
    la_int64_t offset = 0;  // where the library reads next
    la_int64_t heldAt = 0;  // the file's offset of the buffer's first byte
    size_t held = 0;
    size_t left = ArchiveByteLimit;
    bool spent = false;  // the library may put its own words over the reason
    char buffer[64 * 1024];
};

// Reads the block at `at` into the buffer; false with errno on a failure.
bool hold(BudgetedFile& file, la_int64_t at) {
    ssize_t got;
    do {
        got = ::pread(file.descriptor, file.buffer, sizeof file.buffer, at);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return false;
    }
    file.heldAt = at;
    file.held = static_cast<size_t>(got);
    return true;
}

la_ssize_t readBudgeted(archive* reading, void* data, const void** block) {
    auto* file = static_cast<BudgetedFile*>(data);
    if (file->left == 0) {
        file->spent = true;
        archive_set_error(reading, EFBIG, "more than %zu MiB to read",
                          ArchiveByteLimit / (1024 * 1024));
        return -1;
    }
    if (file->offset < file->heldAt ||
        file->offset >= file->heldAt + static_cast<la_int64_t>(file->held)) {
        if (!hold(*file, file->offset)) {
            archive_set_error(reading, EIO, "%s", std::strerror(errno));
            return -1;
        }
    }
    const size_t from = static_cast<size_t>(file->offset - file->heldAt);
    const size_t got = std::min(file->held - from, file->left);
    file->offset += static_cast<la_int64_t>(got);
    file->left -= got;
    *block = file->buffer + from;
    return static_cast<la_ssize_t>(got);
}

la_int64_t seekFile(archive*, void* data, la_int64_t offset, int whence) {
    auto* file = static_cast<BudgetedFile*>(data);
    const la_int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->offset : file->size;
    if (offset < -from || offset > std::numeric_limits<la_int64_t>::max() - from) {
        return ARCHIVE_FATAL;
    }
    file->offset = from + offset;
    return file->offset;
}

la_int64_t skipFile(archive*, void* data, la_int64_t request) {
    auto* file = static_cast<BudgetedFile*>(data);
    if (request < 0 || request > std::numeric_limits<la_int64_t>::max() - file->offset) {
        return 0;  // the library then reads over it
    }
    file->offset += request;
    return request;
}

// ARJ starts so; the library has no reader for it.
bool looksLikeArj(std::string_view head) {
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0x60 &&
           static_cast<unsigned char>(head[1]) == 0xEA;
}

ArchiveDescription arjResult() {
    ArchiveDescription result;
    return fail(result, ArchiveTrouble::Unsupported, "ARJ");
}

}  // namespace

std::string_view troubleText(ArchiveTrouble trouble) {
    switch (trouble) {
        case ArchiveTrouble::None:
            return "";
        case ArchiveTrouble::NotOpened:
            return "not a regular file, not opened";
        case ArchiveTrouble::Unreadable:
            return "cannot be read";
        case ArchiveTrouble::Unsupported:
            return "a kind of archive that cannot be read";
        case ArchiveTrouble::Damaged:
            return "damaged or truncated";
        case ArchiveTrouble::Encrypted:
            return "encrypted";
        case ArchiveTrouble::TooLarge:
            return "its description is larger than 64 KiB";
        case ArchiveTrouble::TooMany:
            return "more than 1000 members before a description";
        case ArchiveTrouble::TooMuch:
            return "more than 8 MiB to read before a description";
    }
    return "";
}

ArchiveDescription readArchiveDescription(std::string_view bytes) {
    if (looksLikeArj(bytes)) {
        return arjResult();
    }
    ArchiveReading reading = newReading(readersFor(bytes.substr(0, 512)));
    ArchiveDescription result;
    if (!reading) {
        return fail(result, ArchiveTrouble::Unreadable, "no memory to read it");
    }
    if (bytes.size() > ArchiveByteLimit) {
        bytes = bytes.substr(0, ArchiveByteLimit);
    }
    if (archive_read_open_memory(reading.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        return result;  // nothing took it
    }
    return describe(reading.get());
}

ArchiveDescription readArchiveDescription(const std::filesystem::path& file) {
    ArchiveDescription result;
    BudgetedFile opened;
    opened.descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened.descriptor < 0) {
        const int error = errno;
        if (error == ELOOP) {
            fail(result, ArchiveTrouble::NotOpened, "a symbolic link, not opened");
        } else {
            result.trouble = ArchiveTrouble::Unreadable;
            result.status = Status::fromErrno("", error);
        }
        result.status = result.status.about(file.string());
        return result;
    }
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{opened.descriptor};
    struct stat status {};
    if (::fstat(opened.descriptor, &status) != 0) {
        result.trouble = ArchiveTrouble::Unreadable;
        result.status = Status::fromErrno(file.string(), errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        fail(result, ArchiveTrouble::NotOpened,
             std::string(troubleText(ArchiveTrouble::NotOpened)));
        result.status = result.status.about(file.string());
        return result;
    }
    opened.size = status.st_size;
    if (!hold(opened, 0)) {
        result.trouble = ArchiveTrouble::Unreadable;
        result.status = Status::fromErrno(file.string(), errno);
        return result;
    }
    const std::string_view head(opened.buffer, std::min<size_t>(opened.held, 512));
    if (looksLikeArj(head)) {
        result = arjResult();
        result.status = result.status.about(file.string());
        return result;
    }
    ArchiveReading reading = newReading(readersFor(head));
    if (!reading) {
        return fail(result, ArchiveTrouble::Unreadable, "no memory to read it");
    }
    archive* a = reading.get();
    archive_read_set_read_callback(a, readBudgeted);
    archive_read_set_seek_callback(a, seekFile);
    archive_read_set_skip_callback(a, skipFile);
    archive_read_set_callback_data(a, &opened);
    if (archive_read_open1(a) != ARCHIVE_OK) {
        return result;  // nothing took it
    }
    result = describe(a);
    if (opened.spent && result.trouble != ArchiveTrouble::None) {
        result.trouble = ArchiveTrouble::TooMuch;
    }
    if (!result.status.isOk()) {
        result.status = result.status.about(file.string());
    }
    return result;
}

}  // namespace kolvane
