// What the last run wrote, kept in the app folder beside the settings (never in the
// web root, where the web server would offer it): for each page the digest of its
// inputs and the page as that run left it on disk, so that the next run can leave a
// page alone whose inputs and file are both unchanged. A record that is missing,
// unreadable, damaged or of another app folder or program version reads as empty:
// the run then writes every page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/base/Digest.h"
#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/lists/ArchiveDescription.h"

namespace kolvane {

inline constexpr const char* RunRecordFileName = "runrec.dat";

// A file as the system shows it: any write or replacement changes one of these, even
// one that puts the old size and modification time back (not the change time).
struct FileOnDisk {
    std::uint64_t size = 0;
    std::uint64_t modifiedNs = 0;
    std::uint64_t changedNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;

    bool operator==(const FileOnDisk&) const = default;
};

// Of a regular file only; none for anything else or nothing.
std::optional<FileOnDisk> fileOnDisk(const std::filesystem::path& file);
// The same of `name` in the folder open as `folder`, which spares the walk of its path
// to each of a folder's many files.
std::optional<FileOnDisk> fileOnDiskIn(int folder, const char* name);
// The same of an open file.
std::optional<FileOnDisk> fileOnDisk(int fd);

// One look at a path, a link not followed: the file as fileOnDisk() gives it, and
// whether the path is a link.
struct PathLook {
    std::optional<FileOnDisk> file;
    bool link = false;
};
PathLook lookAt(const std::filesystem::path& path);

struct PageRecord {
    DigestValue inputs;
    FileOnDisk onDisk;
    // Of an area page: the name its last entry leaves for the separator of the next
    // area, as the list reader held it after the area.
    std::u32string nameAfter;

    bool operator==(const PageRecord&) const = default;
};

// The digest of a file's bytes (a list, the program), kept for a file that has not
// changed since: a file changed in the same instant as it was read would show the same
// times, so one whose change time lies within FileSettleNs before `readNs` is read
// again the next time.
struct FileRecord {
    DigestValue bytes;
    FileOnDisk onDisk;
    std::uint64_t readNs = 0;  // when it was read, on the system's clock

    bool operator==(const FileRecord&) const = default;
};
inline constexpr std::uint64_t FileSettleNs = 2'000'000'000;

// The system's clock, as `readNs` holds it.
std::uint64_t recordClockNs();
// Whether what was kept of a file read at `readNs`, as it was then (`kept`), still
// holds for the file as it is now (`now`).
bool keptStillHolds(const std::optional<FileOnDisk>& now, const FileOnDisk& kept,
                    std::uint64_t readNs);

// The start of a reading of `file` that takes its digest: the file as the system
// showed it before, and when.
struct DigestReading {
    std::optional<FileOnDisk> before;
    std::uint64_t readNs = 0;
};
DigestReading startDigestReading(const std::filesystem::path& file);
// What the next run may keep of `file`, read since `start` to the digest `bytes`: none
// where it changed while it was read, so that the next run reads it again.
std::optional<FileRecord> recordOfReading(const std::filesystem::path& file,
                                          const DigestReading& start, const DigestValue& bytes);

// An archive's description (descriptions = archive), kept by the same rule as a
// file's digest, in its files folder's own file (DescriptionsFile).
struct DescriptionRecord {
    FileOnDisk onDisk;
    std::uint64_t readNs = 0;
    bool archive = false;  // the file is an archive
    std::string text;      // its description's bytes as stored; empty when none
    ArchiveTrouble trouble = ArchiveTrouble::None;  // why it gives none, where it holds one

    bool operator==(const DescriptionRecord&) const = default;
};

// Where one area's part lies in a site file made of the areas' parts (files.json, the
// search index), and the digest of what the part is made from.
struct SitePartRecord {
    DigestValue key;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;

    bool operator==(const SitePartRecord&) const = default;
};

// A site file made of the areas' parts as the last run left it: the digest of what
// lies around the parts (its head and end), the file on disk, and its areas' parts by
// area number. Only whole parts of areas whose inputs were known are named.
struct SiteFileRecord {
    DigestValue frame;
    FileOnDisk onDisk;
    std::uint64_t areaCount = 0;
    std::map<int, SitePartRecord> parts;

    bool operator==(const SiteFileRecord&) const = default;
};

struct RunRecord {
    std::map<std::string, PageRecord> pages;          // by the page's path
    std::map<std::string, SiteFileRecord> siteFiles;  // by the file's path
    std::map<std::string, FileRecord> files;          // by the file's path

    bool operator==(const RunRecord&) const = default;
};

// Empty, without a failure, whenever the file cannot be trusted.
RunRecord readRunRecord(const std::filesystem::path& file, const std::filesystem::path& appFolder);
Status writeRunRecord(FileSystem& fileSystem, const std::filesystem::path& file,
                      const std::filesystem::path& appFolder, const RunRecord& record);

}  // namespace kolvane
