/*
 * Writes archives through libarchive straight to a file. The constructor chooses format and
 * options before it opens the file, the add methods write a header and then the data it announced,
 * and close() ends the archive and frees the writer. A null writer stands for a kind that cannot
 * be written or an archive already closed, so usable() has to be true before a member is added.
 */
#include "tests/support/TestArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kolvane::test {
namespace {

// Warnings pass; only results below ARCHIVE_WARN throw, with the library's own message.
void check(archive* writing, int result) {
    if (result < ARCHIVE_WARN) {
        throw std::runtime_error(archive_error_string(writing));
    }
}

}  // namespace

TestArchive::TestArchive(const std::filesystem::path& file, ArchiveKind kind)
    : writing_(archive_write_new()) {
    switch (kind) {
        case ArchiveKind::Zip:
        case ArchiveKind::StoredZip:
        case ArchiveKind::EncryptedZip:
            archive_write_set_format_zip(writing_);
            break;
        case ArchiveKind::TarGz:
            archive_write_set_format_pax_restricted(writing_);
            archive_write_add_filter_gzip(writing_);
            break;
        case ArchiveKind::SevenZip:
            archive_write_set_format_7zip(writing_);
            break;
    }
    if (kind == ArchiveKind::StoredZip) {
        check(writing_, archive_write_set_format_option(writing_, "zip", "compression", "store"));
    }
    // Both settings must be accepted before the file is opened; otherwise the writer is freed here
    // and no file is created.
    if (kind == ArchiveKind::EncryptedZip &&
        (archive_write_set_options(writing_, "zip:encryption=zipcrypt") != ARCHIVE_OK ||
         archive_write_set_passphrase(writing_, "secret") != ARCHIVE_OK)) {
        archive_write_free(writing_);
        writing_ = nullptr;
        return;
    }
    check(writing_, archive_write_open_filename(writing_, file.c_str()));
}

TestArchive::~TestArchive() {
    close();
}

void TestArchive::add(std::string_view name, std::string_view bytes) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, std::string(name).c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    check(writing_, archive_write_header(writing_, entry));
    archive_entry_free(entry);
    if (!bytes.empty()) {
        // archive_write_data returns a byte count or a negative code. Taking the minimum with 0
        // turns a count of 5 into 0 but keeps a negative code, and a huge count is never narrowed
        // to int.
        check(writing_, static_cast<int>(std::min<la_ssize_t>(
                            archive_write_data(writing_, bytes.data(), bytes.size()), 0)));
    }
}

void TestArchive::addRepeated(std::string_view name, char byte, size_t size) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, std::string(name).c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(size));
    check(writing_, archive_write_header(writing_, entry));
    archive_entry_free(entry);
    // One piece of 1 MiB is reused, so memory use does not grow with the member: 2.5 MiB goes out
    // as 1, 1 and 0.5 MiB.
    const std::string piece(1 << 20, byte);
    for (size_t left = size; left > 0;) {
        const size_t now = std::min(left, piece.size());
        check(writing_, static_cast<int>(std::min<la_ssize_t>(
                            archive_write_data(writing_, piece.data(), now), 0)));
        left -= now;
    }
}

void TestArchive::close() {
    if (writing_ != nullptr) {
        archive_write_close(writing_);
        archive_write_free(writing_);
        // Makes a second call do nothing, such as the destructor's after an explicit close.
        writing_ = nullptr;
    }
}

}  // namespace kolvane::test
