// The description an archive carries of itself: its FILE_ID.DIZ, else its DESC.SDI,
// read without extracting anything and with bounded work, since archives are uploads
// nobody has vetted.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/Status.h"

namespace kolvane {

// The most of a description read, decompressed; a longer one gives none.
inline constexpr size_t ArchiveDescriptionLimit = 64 * 1024;
// The most members looked at, and bytes read of the archive, before giving up.
inline constexpr size_t ArchiveMemberLimit = 1000;
inline constexpr size_t ArchiveByteLimit = 8 * 1024 * 1024;

// Why a file gives no description though it may hold one. Few and fixed, so that the
// check tells each once per area.
enum class ArchiveTrouble {
    None,         // described, holds none, or is no archive
    NotOpened,    // a symbolic link, a device, a FIFO or a folder
    Unreadable,   // the system could not open or read it
    Unsupported,  // an archive the library has no reader for (ARJ)
    Damaged,      // corrupt or truncated
    Encrypted,
    TooLarge,  // the description is longer than the limit
    TooMany,   // more members than the limit before the description
    TooMuch,   // more bytes to read than the limit
    Last = TooMuch,
};

struct ArchiveDescription {
    std::string text;      // the description's bytes as stored; empty when none
    bool archive = false;  // whether the file is an archive that was looked into
    ArchiveTrouble trouble = ArchiveTrouble::None;
    // The file and the library's or the system's own words, where there is trouble.
    Status status = Status::ok();
};

// The reason shown for a trouble, the same for every file.
std::string_view troubleText(ArchiveTrouble trouble);

// Ok when the archive library, loaded on first use, is there to read descriptions
// with; else the loader's reason.
Status archiveReaderLoaded();

// Reads the description of the regular file `file`. A symbolic link, a device or a
// FIFO is not opened; a file that is no archive gives none without a failure.
ArchiveDescription readArchiveDescription(const std::filesystem::path& file);
// The same for an archive in memory, for the fuzzer and the tests.
ArchiveDescription readArchiveDescription(std::string_view bytes);

}  // namespace kolvane
