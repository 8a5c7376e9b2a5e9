#include "core/lists/ArchiveDescription.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "core/lists/ArchiveLibrary.h"
#include "core/text/AsciiCase.h"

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
ArchiveDescription& failReading(const ArchiveLibrary& library, ArchiveDescription& result,
                                archive* reading) {
    const char* text = library.errorString(reading);
    std::string reason = text != nullptr && *text != '\0' ? text : "cannot be read";
    switch (library.errorNumber(reading)) {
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
    return equalIgnoringAsciiCase(name, wanted);
}

struct ArchiveFree {
    const ArchiveLibrary* library;
    void operator()(archive* reading) const { library->readFree(reading); }
};
using ArchiveReading = std::unique_ptr<archive, ArchiveFree>;

// The readers an archive's first bytes call for, so that no other is made for it: a
// run reads thousands of archives, and making every reader costs more than reading.
// A self-extracting program (MZ) may carry any of the archives it unpacks. A ZIP is
// read by its central directory, and by its local headers only where nothing takes it
// so (ZipHeaders): the library, with both, takes the directory's reader wherever that
// one bids at all, and each costs as much to make as a small archive to read.
enum class Readers { Zip, ZipHeaders, Rar, SevenZip, Cab, Lha, Tar, All };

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
ArchiveReading newReading(const ArchiveLibrary& library, Readers readers) {
    ArchiveReading reading(library.readNew(), ArchiveFree{&library});
    if (!reading) {
        return reading;
    }
    archive* a = reading.get();
    const bool all = readers == Readers::All;
    if (all) {
        library.formatZip(a);
    } else if (readers == Readers::Zip) {
        library.formatZipDirectory(a);
    } else if (readers == Readers::ZipHeaders) {
        library.formatZipHeaders(a);
    }
    if (all || readers == Readers::Lha) {
        library.formatLha(a);
    }
    if (all || readers == Readers::Rar) {
        library.formatRar(a);
        library.formatRar5(a);
    }
    if (all || readers == Readers::SevenZip) {
        library.format7zip(a);
    }
    if (all || readers == Readers::Cab) {
        library.formatCab(a);
    }
    if (all || readers == Readers::Tar) {
        library.formatTar(a);
        library.filterGzip(a);
        library.filterBzip2(a);
        library.filterXz(a);
        library.filterLzma(a);
        library.filterZstd(a);
        library.filterCompress(a);
    }
    return reading;
}

// A reading of the readers `readers` call for, opened by `open`; none where nothing took
// it, and `made` false where none could be made.
template <typename Open>
ArchiveReading openedReading(const ArchiveLibrary& library, Readers readers, const Open& open,
                             bool& made) {
    for (;;) {
        ArchiveReading reading = newReading(library, readers);
        if (!reading) {
            made = false;
            return reading;
        }
        if (open(reading.get()) == ARCHIVE_OK) {
            return reading;
        }
        if (readers != Readers::Zip) {
            return ArchiveReading(nullptr, ArchiveFree{&library});
        }
        readers = Readers::ZipHeaders;
    }
}

// Reads the entry's data up to one byte past the limit; false on a failure.
bool readData(const ArchiveLibrary& library, archive* reading, std::string& into,
              ArchiveDescription& result) {
    into.clear();
    char buffer[16 * 1024];
    for (;;) {
        const la_ssize_t got = library.readData(reading, buffer, sizeof buffer);
        if (got < 0) {
            failReading(library, result, reading);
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
ArchiveDescription describe(const ArchiveLibrary& library, archive* reading) {
    ArchiveDescription result;
    std::optional<std::string> sdi;
    archive_entry* entry = nullptr;
    for (size_t members = 0;; ++members) {
        const int read = library.nextHeader(reading, &entry);
        if (read == ARCHIVE_EOF) {
            break;
        }
        if (members == 0) {
            // A file no reader took is no archive; one it took is, readable or not.
            result.archive = library.format(reading) != 0;
            if (!result.archive) {
                return result;
            }
        }
        if (read < ARCHIVE_WARN) {
            return failReading(library, result, reading);
        }
        if (members == ArchiveMemberLimit) {
            return fail(result, ArchiveTrouble::TooMany,
                        std::string(troubleText(ArchiveTrouble::TooMany)));
        }
        const bool diz = namedAs(library.entryPathname(entry), DizName);
        if (!diz && (sdi || !namedAs(library.entryPathname(entry), SdiName))) {
            continue;
        }
        if (library.entryFiletype(entry) != AE_IFREG) {
            continue;
        }
        if (library.entryIsEncrypted(entry)) {
            return fail(result, ArchiveTrouble::Encrypted, "the description is encrypted");
        }
        std::string text;
        if (!readData(library, reading, text, result)) {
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
    const ArchiveLibrary* library = nullptr;
    int descriptor = -1;
    la_int64_t size = 0;
    la_int64_t offset = 0;  // where the library reads next
    la_int64_t heldAt = 0;  // the file's offset of the buffer's first byte
    size_t held = 0;
    size_t left = ArchiveByteLimit;
    bool spent = false;  // the library may put its own words over the reason
    char buffer[64 * 1024];

    BudgetedFile() = default;
    BudgetedFile(const BudgetedFile&) = delete;
    BudgetedFile& operator=(const BudgetedFile&) = delete;
    ~BudgetedFile() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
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
        file->library->setError(reading, EFBIG, "more than %zu MiB to read",
                                ArchiveByteLimit / (1024 * 1024));
        return -1;
    }
    if (file->offset < file->heldAt ||
        file->offset >= file->heldAt + static_cast<la_int64_t>(file->held)) {
        if (!hold(*file, file->offset)) {
            file->library->setError(reading, EIO, "%s", std::strerror(errno));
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

// Opens `file` as `opened` and reads its first block; false with the reason in `result`
// for anything that is not a regular file it can read.
bool openArchiveFile(const std::filesystem::path& file, BudgetedFile& opened,
                     ArchiveDescription& result) {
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
        return false;
    }
    struct stat status {};
    if (::fstat(opened.descriptor, &status) != 0) {
        result.trouble = ArchiveTrouble::Unreadable;
        result.status = Status::fromErrno(file.string(), errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        fail(result, ArchiveTrouble::NotOpened,
             std::string(troubleText(ArchiveTrouble::NotOpened)));
        result.status = result.status.about(file.string());
        return false;
    }
    opened.size = status.st_size;
    if (!hold(opened, 0)) {
        result.trouble = ArchiveTrouble::Unreadable;
        result.status = Status::fromErrno(file.string(), errno);
        return false;
    }
    return true;
}

// The library, or none with the loader's reason in `result`: not the archive's fault,
// so never kept as its description's trouble.
const ArchiveLibrary* loadedLibrary(ArchiveDescription& result) {
    const ArchiveLibrary* library = archiveLibrary(result.status);
    if (library == nullptr) {
        result.trouble = ArchiveTrouble::Unreadable;
    }
    return library;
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

Status archiveReaderLoaded() {
    Status failure = Status::ok();
    archiveLibrary(failure);
    return failure;
}

ArchiveDescription readArchiveDescription(std::string_view bytes) {
    if (looksLikeArj(bytes)) {
        return arjResult();
    }
    ArchiveDescription result;
    const ArchiveLibrary* library = loadedLibrary(result);
    if (library == nullptr) {
        return result;
    }
    const Readers readers = readersFor(bytes.substr(0, 512));
    if (bytes.size() > ArchiveByteLimit) {
        bytes = bytes.substr(0, ArchiveByteLimit);
    }
    bool made = true;
    ArchiveReading reading = openedReading(
        *library, readers,
        [&](archive* a) { return library->openMemory(a, bytes.data(), bytes.size()); }, made);
    if (!made) {
        return fail(result, ArchiveTrouble::Unreadable, "no memory to read it");
    }
    if (!reading) {
        return result;  // nothing took it
    }
    return describe(*library, reading.get());
}

ArchiveDescription readArchiveDescription(const std::filesystem::path& file) {
    ArchiveDescription result;
    BudgetedFile opened;
    if (!openArchiveFile(file, opened, result)) {
        return result;
    }
    const std::string_view head(opened.buffer, std::min<size_t>(opened.held, 512));
    if (looksLikeArj(head)) {
        result = arjResult();
        result.status = result.status.about(file.string());
        return result;
    }
    const ArchiveLibrary* library = loadedLibrary(result);
    if (library == nullptr) {
        return result;
    }
    opened.library = library;
    bool made = true;
    ArchiveReading reading = openedReading(
        *library, readersFor(head),
        [&](archive* a) {
            opened.offset = 0;  // where a reading given up left it
            library->setReadCallback(a, readBudgeted);
            library->setSeekCallback(a, seekFile);
            library->setSkipCallback(a, skipFile);
            library->setCallbackData(a, &opened);
            return library->open(a);
        },
        made);
    if (!made) {
        return fail(result, ArchiveTrouble::Unreadable, "no memory to read it");
    }
    if (!reading) {
        return result;  // nothing took it
    }
    result = describe(*library, reading.get());
    if (opened.spent && result.trouble != ArchiveTrouble::None) {
        result.trouble = ArchiveTrouble::TooMuch;
    }
    if (!result.status.isOk()) {
        result.status = result.status.about(file.string());
    }
    return result;
}

}  // namespace kolvane
