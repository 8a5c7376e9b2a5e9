// The descriptions of archives (descriptions = archive) kept between runs, each with its
// file as the system showed it (size, modification and change time, inode): a file shown
// the same way is not opened again, so that a nightly run and a nightly check read only
// the new and changed uploads. What the file's bytes decide is kept, the trouble too
// (damaged, encrypted, over a limit), so that the check still says why; a file the
// system could not read is looked into again. Each files folder's are kept in a file of
// their own (DescriptionsFile), read when an area first asks for the folder and written
// at the end of the run where what it holds changed.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/lists/ArchiveDescription.h"
#include "core/run/DescriptionsFile.h"

namespace kolvane {

class KeptDescriptions {
public:
    using Reader = std::function<ArchiveDescription(const std::filesystem::path& file)>;

    // The descriptions of one files folder.
    class Folder {
    public:
        // The description of `file`, named `name` in the folder, as kept where the file
        // is, as the system showed it a moment before (`before`, as fileOnDisk()), as it
        // was when a run read it long after its last change. Threads may ask at once.
        ArchiveDescription read(std::string_view name, const std::filesystem::path& file,
                                const std::optional<FileOnDisk>& before);

        // What one reading did besides the description.
        struct Reading {
            bool opened = false;                      // the file was read, not taken as kept
            std::optional<DescriptionRecord> toKeep;  // for keepRead()
        };
        // The same, where what is to be kept stays with the caller until keepRead(): the
        // threads that read a folder's archives then do not wait on each other for each.
        ArchiveDescription read(std::string_view name, const std::filesystem::path& file,
                                const std::optional<FileOnDisk>& before, Reading& reading);
        // Keeps those, by their files' names, in one step.
        void keepRead(FolderDescriptions&& read);
        // Whether the last run kept none of the folder's: each file asked for is read.
        bool holdsNone() const { return last_.empty(); }

    private:
        friend class KeptDescriptions;
        struct Last {
            DescriptionRecord record;
            std::atomic<bool> taken{false};  // asked for this run; so no lock per archive
        };

        void load(const KeptDescriptions& kept);
        // What the folder's file is to hold now; `all`: also what the last run kept
        // that was not asked for.
        FolderDescriptions kept(bool all) const;
        // Whether that differs from what the file held.
        bool changed(bool all) const;

        KeptDescriptions* owner_ = nullptr;
        std::filesystem::path key_;
        std::once_flag loaded_;
        bool known_ = false;  // what the file held is known
        std::map<std::string, Last, std::less<>> last_;
        mutable std::mutex mutex_;
        FolderDescriptions readNow_;
        std::set<int> readBy_;  // the areas that read the folder this run
    };

    // The folders' files lie in `keptFolder` (the kept parts' folder); they are of
    // `appFolder`. `readLast`: take what the last run kept (not in a full run). `read`
    // opens an archive; the system's reading by default.
    KeptDescriptions(std::filesystem::path keptFolder, std::filesystem::path appFolder,
                     bool readLast = true, Reader read = {});
    KeptDescriptions(const KeptDescriptions&) = delete;
    KeptDescriptions& operator=(const KeptDescriptions&) = delete;
    ~KeptDescriptions();

    // The descriptions of `filesFolder`, which area `areaNumber` reads this run: what the
    // last run kept of its files and no area asks for is not kept again, unless an area
    // that names the folder did not read it. Threads may ask at once.
    Folder& folder(const std::filesystem::path& filesFolder, int areaNumber);
    // The description of `file`, by its folder, without reading it for any area (the check).
    ArchiveDescription read(const std::filesystem::path& file);

    // An area of the run that takes its descriptions from the archives of `filesFolder`.
    struct AreaFolder {
        int areaNumber = 0;
        std::filesystem::path filesFolder;
    };
    // At the end of a run: writes the file of each folder read whose descriptions
    // changed, and removes the files of folders that none of `areas` names.
    std::vector<Status> keep(FileSystem& fileSystem, const std::vector<AreaFolder>& areas);
    // How many archives this run opened.
    size_t opened() const { return opened_; }

private:
    // Called with mutex_ held.
    Folder& folderOf(const std::filesystem::path& filesFolder);
    const std::filesystem::path& keyOf(const std::filesystem::path& filesFolder);
    // The folder's descriptions, read from its file on the first ask.
    Folder& loaded(const std::filesystem::path& filesFolder);
    // The descriptions files in the kept folder but those named `names`.
    void removeUnnamed(const std::set<std::string>& names, std::vector<Status>& failures) const;

    std::filesystem::path keptFolder_;
    std::filesystem::path appFolder_;
    bool readLast_;
    Reader read_;
    std::atomic<size_t> opened_{0};
    std::mutex mutex_;
    std::map<std::string, std::filesystem::path, std::less<>> keys_;  // by the folder's spelling
    std::map<std::string, std::unique_ptr<Folder>, std::less<>> folders_;  // by its key
};

// Whether a trouble comes from the file's bytes, and so holds while they do.
bool troubleOfTheBytes(ArchiveTrouble trouble);

}  // namespace kolvane
