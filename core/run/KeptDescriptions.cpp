/*
 * Serves the descriptions of archives from what the last run kept, and opens an archive only where
 * its kept record no longer holds. Each files folder has one Folder object, found by its canonical
 * key and loaded from its descriptions file at the first request. Reads then either mark a kept
 * record as taken or put a new one into readNow_. When the pages are done, keep() uses both to
 * decide which folders' files are written anew, and removes the files of folders that no area
 * names any more.
 */
#include "core/run/KeptDescriptions.h"

#include <algorithm>

#include "core/run/PageKeys.h"

namespace kolvane {
namespace {

// The record holds the kind of trouble but no status, so the status is made anew here, naming the
// file by the path asked for now.
ArchiveDescription describedAsKept(const DescriptionRecord& kept,
                                   const std::filesystem::path& file) {
    ArchiveDescription description{kept.text, kept.archive, kept.trouble};
    if (kept.trouble != ArchiveTrouble::None) {
        description.status = Status::failure("the archive", std::string(troubleText(kept.trouble)))
                                 .about(file.string());
    }
    return description;
}

}  // namespace

// None counts as true as well, so a good reading is kept. An archive that could not be opened or
// read may succeed next time with the same file on disk, so it is tried again.
bool troubleOfTheBytes(ArchiveTrouble trouble) {
    return trouble != ArchiveTrouble::NotOpened && trouble != ArchiveTrouble::Unreadable;
}

// For a single file: a new reading goes into the folder at once, taking its lock each time. The
// overload with `reading` leaves that to the caller, who can gather many and hand them to keepRead
// together.
ArchiveDescription KeptDescriptions::Folder::read(std::string_view name,
                                                  const std::filesystem::path& file,
                                                  const std::optional<FileOnDisk>& before) {
    Reading reading;
    ArchiveDescription description = read(name, file, before, reading);
    if (reading.toKeep) {
        FolderDescriptions one;
        one.emplace(std::string(name), std::move(*reading.toKeep));
        keepRead(std::move(one));
    }
    return description;
}

ArchiveDescription KeptDescriptions::Folder::read(std::string_view name,
                                                  const std::filesystem::path& file,
                                                  const std::optional<FileOnDisk>& before,
                                                  Reading& reading) {
    const auto last = last_.find(name);
    if (last != last_.end() &&
        keptStillHolds(before, last->second.record.onDisk, last->second.record.readNs)) {
        // Marks the name as still asked for; kept() and changed() tell by it which records of the
        // last run may go.
        last->second.taken = true;
        return describedAsKept(last->second.record, file);
    }
    // Taken before the archive is opened, so that the time kept is never later than the bytes
    // read.
    const std::uint64_t readNs = recordClockNs();
    // Counts attempts, those that fail included.
    ++owner_->opened_;
    reading.opened = true;
    ArchiveDescription description = owner_->read_(file);
    // The file must look the same before and after the reading. If it was replaced halfway, the
    // description is still returned but not kept, as it may belong to neither state; the same goes
    // for a file with no state before.
    if (before && troubleOfTheBytes(description.trouble) && fileOnDisk(file) == before) {
        reading.toKeep = DescriptionRecord{*before, readNs, description.archive, description.text,
                                           description.trouble};
    }
    return description;
}

void KeptDescriptions::Folder::keepRead(FolderDescriptions&& read) {
    const std::lock_guard lock(mutex_);
    // Where two threads read the same name, merge leaves the first record in place and the second
    // is dropped.
    readNow_.merge(read);
}

void KeptDescriptions::Folder::load(const KeptDescriptions& kept) {
    if (!kept.readLast_) {
        return;  // what the file holds is not known: it is written anew
    }
    // In the order of the names: each goes to the end.
    known_ = readDescriptionsFile(descriptionsFileOf(kept.keptFolder_, key_), kept.appFolder_, key_,
                                  [this](std::string&& name, DescriptionRecord&& record) {
                                      last_
                                          .emplace_hint(last_.end(), std::piecewise_construct,
                                                        std::forward_as_tuple(std::move(name)),
                                                        std::tuple())
                                          ->second.record = std::move(record);
                                  });
    if (!known_) {
        // A file that breaks off partway may have delivered some records already; none of them is
        // used.
        last_.clear();
    }
}

// This run's readings go in first and emplace does not overwrite, so a new reading wins over the
// last run's record of the same name. With `all`, records nobody asked for stay too.
FolderDescriptions KeptDescriptions::Folder::kept(bool all) const {
    const std::lock_guard lock(mutex_);
    FolderDescriptions kept = readNow_;
    for (const auto& [name, last] : last_) {
        if (all || last.taken) {
            kept.emplace(name, last.record);
        }
    }
    return kept;
}

// A description read this run has a time of its own, so it is never one the file holds.
bool KeptDescriptions::Folder::changed(bool all) const {
    const std::lock_guard lock(mutex_);
    // With a and b in the file and only a taken, this is true for `all` false, as b has to go, and
    // false for `all` true, as the file already holds what would be written.
    return !known_ || !readNow_.empty() ||
           (!all && std::any_of(last_.begin(), last_.end(),
                                [](const auto& item) { return !item.second.taken; }));
}

KeptDescriptions::KeptDescriptions(std::filesystem::path keptFolder,
                                   std::filesystem::path appFolder, bool readLast, Reader read)
    : keptFolder_(std::move(keptFolder)),
      appFolder_(std::move(appFolder)),
      readLast_(readLast),
      read_(std::move(read)) {
    if (!read_) {
        read_ = [](const std::filesystem::path& file) { return readArchiveDescription(file); };
    }
}

KeptDescriptions::~KeptDescriptions() = default;

// Works out the canonical key once for each spelling of a folder. The caller holds mutex_, as
// keys_ is changed here.
const std::filesystem::path& KeptDescriptions::keyOf(const std::filesystem::path& filesFolder) {
    auto [key, fresh] = keys_.try_emplace(filesFolder.native());
    if (fresh) {
        key->second = canonicalKey(filesFolder);
    }
    return key->second;
}

// Two spellings of one folder lead to the same Folder, so its file is read and written once. The
// caller holds mutex_.
KeptDescriptions::Folder& KeptDescriptions::folderOf(const std::filesystem::path& filesFolder) {
    const std::filesystem::path& key = keyOf(filesFolder);
    auto [folder, fresh] = folders_.try_emplace(key.native());
    if (fresh) {
        folder->second = std::make_unique<Folder>();
        folder->second->owner_ = this;
        folder->second->key_ = key;
    }
    return *folder->second;
}

KeptDescriptions::Folder& KeptDescriptions::loaded(const std::filesystem::path& filesFolder) {
    Folder* folder = nullptr;
    {
        const std::lock_guard lock(mutex_);
        folder = &folderOf(filesFolder);
    }
    // Outside the lock: the other folders are not kept waiting while one is read.
    std::call_once(folder->loaded_, [this, folder] { folder->load(*this); });
    return *folder;
}

KeptDescriptions::Folder& KeptDescriptions::folder(const std::filesystem::path& filesFolder,
                                                   int areaNumber) {
    Folder& folder = loaded(filesFolder);
    const std::lock_guard lock(folder.mutex_);
    // keep() compares these numbers with the areas that name the folder.
    folder.readBy_.insert(areaNumber);
    return folder;
}

// Notes no area as a reader, so this call alone never makes keep() drop records that were not
// asked for.
ArchiveDescription KeptDescriptions::read(const std::filesystem::path& file) {
    return loaded(file.parent_path()).read(file.filename().native(), file, fileOnDisk(file));
}

// To be called once the areas have finished reading: readBy_ is looked at here without the
// folder's own lock. A file that cannot be written is reported and the other folders still get
// theirs.
std::vector<Status> KeptDescriptions::keep(FileSystem& fileSystem,
                                           const std::vector<AreaFolder>& areas) {
    const std::lock_guard lock(mutex_);
    std::map<std::string, std::set<int>, std::less<>> namedBy;  // by the folder's key
    for (const AreaFolder& area : areas) {
        namedBy[keyOf(area.filesFolder).native()].insert(area.areaNumber);
    }
    std::set<std::string> names;
    // Taken from the areas, not from folders_: a folder nobody read this run has no Folder object,
    // yet its file must outlast removeUnnamed.
    for (const auto& item : namedBy) {
        names.insert(descriptionsFileOf(keptFolder_, item.first).filename().native());
    }
    if (!names.empty()) {
        fileSystem.removeLeftovers(keptFolder_, names);
    }
    std::vector<Status> failures;
    for (const auto& [key, folder] : folders_) {
        const auto areasOf = namedBy.find(key);
        if (areasOf == namedBy.end()) {
            continue;
        }
        // Only where every area of the folder read it is what none asked for gone.
        const std::set<int>& readers = folder->readBy_;
        // If areas 1 and 2 share the folder and only 1 read it, {1} does not include {1, 2}: what
        // 2 needs was never asked for, so every record stays. Both ranges are sets and so sorted,
        // as std::includes needs.
        const bool allRead = std::includes(readers.begin(), readers.end(), areasOf->second.begin(),
                                           areasOf->second.end());
        if (!folder->changed(!allRead)) {
            continue;
        }
        if (Status written =
                writeDescriptionsFile(fileSystem, descriptionsFileOf(keptFolder_, folder->key_),
                                      appFolder_, folder->key_, folder->kept(!allRead));
            !written.isOk()) {
            failures.push_back(std::move(written));
        }
    }
    removeUnnamed(names, failures);
    return failures;
}

// Touches only regular files whose names have the form of a descriptions file. A kept folder that
// cannot be listed ends the loop without a failure.
void KeptDescriptions::removeUnnamed(const std::set<std::string>& names,
                                     std::vector<Status>& failures) const {
    std::error_code error;
    std::filesystem::directory_iterator item(keptFolder_, error);
    for (; !error && item != std::filesystem::directory_iterator(); item.increment(error)) {
        const std::filesystem::path name = item->path().filename();
        std::error_code ignored;  // a file that is no longer there needs no removing
        if (!isDescriptionsFileName(name.native()) || names.contains(name.native()) ||
            !item->is_regular_file(ignored)) {
            continue;
        }
        // remove returns false without an error where the file is already gone, which is no
        // failure.
        if (std::error_code removal; !std::filesystem::remove(item->path(), removal) && removal) {
            failures.push_back(Status::fromErrno(item->path().string(), removal.value()));
        }
    }
}

}  // namespace kolvane
