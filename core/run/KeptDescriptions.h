// The descriptions of archives (descriptions = archive) kept between runs in the run's
// record, each with its file as the system showed it (size, modification and change
// time, inode): a file shown the same way is not opened again, so that a nightly run
// and a nightly check read only the new and changed uploads. What the file's bytes
// decide is kept, the trouble too (damaged, encrypted, over a limit), so that the check
// still says why; a file the system could not read is looked into again.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "core/lists/ArchiveDescription.h"
#include "core/run/RunRecord.h"

namespace kolvane {

class KeptDescriptions {
public:
    using Reader = std::function<ArchiveDescription(const std::filesystem::path& file)>;

    // `read` opens an archive; the system's reading by default.
    explicit KeptDescriptions(std::map<std::string, DescriptionRecord> last = {}, Reader read = {});

    // The description of `file`, as kept where the file is as it was when the last run
    // read it long after its last change. Threads may ask at once.
    ArchiveDescription read(const std::filesystem::path& file);
    // The same, with the file as the system showed it a moment before (as fileOnDisk()).
    ArchiveDescription read(const std::filesystem::path& file,
                            const std::optional<FileOnDisk>& before);
    // The area of `folder` is read this run: what the last run kept of its files and this
    // one does not ask for is not kept again.
    void folderRead(const std::filesystem::path& folder);
    // This run's for its record: those it read or took, and the last run's of files
    // in `folders` that were not read this run.
    std::map<std::string, DescriptionRecord> kept(
        const std::set<std::filesystem::path>& folders) const;
    // How many archives this run opened.
    size_t opened() const { return opened_; }

private:
    struct Last {
        DescriptionRecord record;
        std::atomic<bool> taken{false};  // asked for this run; so no lock per archive
    };

    std::map<std::string, Last> last_;
    Reader read_;
    std::atomic<size_t> opened_{0};
    mutable std::mutex mutex_;
    std::map<std::string, DescriptionRecord> readNow_;
    std::set<std::filesystem::path> foldersRead_;
};

// Whether a trouble comes from the file's bytes, and so holds while they do.
bool troubleOfTheBytes(ArchiveTrouble trouble);

}  // namespace kolvane
