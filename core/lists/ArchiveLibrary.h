// The system's archive library, loaded on first use rather than with the program: most
// runs read no archive, and mapping it with the libraries it pulls in (compressors, XML,
// ICU) cost every run, the one that changes nothing above all, more than its own work.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "core/base/Status.h"

namespace kolvane {

// The library's calls that the descriptions use.
struct ArchiveLibrary {
    decltype(&archive_read_new) readNew;
    decltype(&archive_read_free) readFree;
    decltype(&archive_error_string) errorString;
    decltype(&archive_errno) errorNumber;
    decltype(&archive_set_error) setError;
    decltype(&archive_format) format;
    decltype(&archive_read_support_format_zip) formatZip;
    decltype(&archive_read_support_format_zip_seekable) formatZipDirectory;
    decltype(&archive_read_support_format_zip_streamable) formatZipHeaders;
    decltype(&archive_read_support_format_lha) formatLha;
    decltype(&archive_read_support_format_rar) formatRar;
    decltype(&archive_read_support_format_rar5) formatRar5;
    decltype(&archive_read_support_format_7zip) format7zip;
    decltype(&archive_read_support_format_cab) formatCab;
    decltype(&archive_read_support_format_tar) formatTar;
    decltype(&archive_read_support_filter_gzip) filterGzip;
    decltype(&archive_read_support_filter_bzip2) filterBzip2;
    decltype(&archive_read_support_filter_xz) filterXz;
    decltype(&archive_read_support_filter_lzma) filterLzma;
    decltype(&archive_read_support_filter_zstd) filterZstd;
    decltype(&archive_read_support_filter_compress) filterCompress;
    decltype(&archive_read_set_read_callback) setReadCallback;
    decltype(&archive_read_set_seek_callback) setSeekCallback;
    decltype(&archive_read_set_skip_callback) setSkipCallback;
    decltype(&archive_read_set_callback_data) setCallbackData;
    decltype(&archive_read_open1) open;
    decltype(&archive_read_open_memory) openMemory;
    decltype(&archive_read_next_header) nextHeader;
    decltype(&archive_read_data) readData;
    decltype(&archive_entry_pathname) entryPathname;
    decltype(&archive_entry_filetype) entryFiletype;
    decltype(&archive_entry_is_encrypted) entryIsEncrypted;
};

// The library the program was built against, loaded once for the whole process; null,
// with the loader's reason in `failure`, when it cannot be.
const ArchiveLibrary* archiveLibrary(Status& failure);

// Loads the shared object `soname` as the library; null, with the reason in `failure`,
// when it cannot be loaded or lacks a call.
std::unique_ptr<const ArchiveLibrary> loadArchiveLibrary(const char* soname, Status& failure);

}  // namespace kolvane
