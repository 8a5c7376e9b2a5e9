/*
 * Opens the system's archive library at run time and fills a table of function pointers through
 * which the rest of the code calls it. archiveLibrary is the shared way in: its first call runs
 * loadArchiveLibrary, which opens the shared object and has bindCalls look up every name. The
 * table is all or nothing, so whoever holds one can use each field without checking it for null.
 */
#include "core/lists/ArchiveLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <string>
#include <type_traits>

namespace kolvane {
namespace {

// Takes each call of `library`, by the name the library gives it; false at the
// first one missing, with the loader's reason.
bool bindCalls(void* library, ArchiveLibrary& calls, std::string& missing) {
    // Once a lookup fails, each later take returns at once, so `missing` keeps the reason for the
    // first absent name.
    bool complete = true;
    const auto take = [&](auto& call, const char* name) {
        if (!complete) {
            return;
        }
        void* found = ::dlsym(library, name);
        if (found == nullptr) {
            const char* reason = ::dlerror();
            missing = reason != nullptr ? reason : name;
            complete = false;
            return;
        }
        // The target type comes from the field, which the header declares from the library's own
        // prototype. The name is a plain string the compiler cannot check against it, so a field
        // paired with the wrong name still compiles.
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(found);
    };
    take(calls.readNew, "archive_read_new");
    take(calls.readFree, "archive_read_free");
    take(calls.errorString, "archive_error_string");
    take(calls.errorNumber, "archive_errno");
    take(calls.setError, "archive_set_error");
    take(calls.format, "archive_format");
    take(calls.formatZip, "archive_read_support_format_zip");
    take(calls.formatZipDirectory, "archive_read_support_format_zip_seekable");
    take(calls.formatZipHeaders, "archive_read_support_format_zip_streamable");
    take(calls.formatLha, "archive_read_support_format_lha");
    take(calls.formatRar, "archive_read_support_format_rar");
    take(calls.formatRar5, "archive_read_support_format_rar5");
    take(calls.format7zip, "archive_read_support_format_7zip");
    take(calls.formatCab, "archive_read_support_format_cab");
    take(calls.formatTar, "archive_read_support_format_tar");
    take(calls.filterGzip, "archive_read_support_filter_gzip");
    take(calls.filterBzip2, "archive_read_support_filter_bzip2");
    take(calls.filterXz, "archive_read_support_filter_xz");
    take(calls.filterLzma, "archive_read_support_filter_lzma");
    take(calls.filterZstd, "archive_read_support_filter_zstd");
    take(calls.filterCompress, "archive_read_support_filter_compress");
    take(calls.setReadCallback, "archive_read_set_read_callback");
    take(calls.setSeekCallback, "archive_read_set_seek_callback");
    take(calls.setSkipCallback, "archive_read_set_skip_callback");
    take(calls.setCallbackData, "archive_read_set_callback_data");
    // This form of open takes no callbacks itself; it uses the ones set before it through the four
    // setters above.
    take(calls.open, "archive_read_open1");
    take(calls.openMemory, "archive_read_open_memory");
    take(calls.nextHeader, "archive_read_next_header");
    take(calls.readData, "archive_read_data");
    take(calls.entryPathname, "archive_entry_pathname");
    take(calls.entryFiletype, "archive_entry_filetype");
    take(calls.entryIsEncrypted, "archive_entry_is_encrypted");
    return complete;
}

}  // namespace

std::unique_ptr<const ArchiveLibrary> loadArchiveLibrary(const char* soname, Status& failure) {
    const std::string what = std::string("the archive library ") + soname;
    // Never unloaded: the calls may be kept for the rest of the process.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        failure = Status::failure(what, reason != nullptr ? reason : "cannot be loaded");
        return nullptr;
    }
    auto calls = std::make_unique<ArchiveLibrary>();
    // A partly filled table is freed on return and was never handed out, so closing the library
    // here leaves no pointer into it.
    if (std::string missing; !bindCalls(library, *calls, missing)) {
        ::dlclose(library);
        // `missing` is a copy of the loader's text, so the dlclose before this cannot change it.
        failure = Status::failure(what, missing);
        return nullptr;
    }
    return calls;
}

const ArchiveLibrary* archiveLibrary(Status& failure) {
    // Declared before `library`, whose initializer writes to it. Both are set up once even when
    // threads race to the first call, and a failed load is remembered, not tried again.
    static Status loadFailure = Status::ok();
    static const std::unique_ptr<const ArchiveLibrary> library =
        loadArchiveLibrary(KOLVANE_ARCHIVE_SONAME, loadFailure);
    if (!library) {
        // Every call after a failed load gets the same reason; on success the caller's status is
        // left as it was.
        failure = loadFailure;
    }
    return library.get();
}

}  // namespace kolvane
