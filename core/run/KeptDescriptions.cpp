#include "core/run/KeptDescriptions.h"

#include <algorithm>
#include <string_view>

namespace kolvane {
namespace {

// By the spelling alone: a record holds thousands of paths, each taken apart as a path
// would cost more than the rest of keeping it.
bool isIn(std::string_view path, const std::filesystem::path& folder) {
    const std::string& start = folder.native();
    return path.size() > start.size() && path.starts_with(start) &&
           (start.ends_with('/') || path[start.size()] == '/');
}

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

bool troubleOfTheBytes(ArchiveTrouble trouble) {
    return trouble != ArchiveTrouble::NotOpened && trouble != ArchiveTrouble::Unreadable;
}

KeptDescriptions::KeptDescriptions(std::map<std::string, DescriptionRecord> last, Reader read)
    : read_(std::move(read)) {
    for (auto& [path, record] : last) {
        last_.emplace(std::piecewise_construct, std::forward_as_tuple(path), std::tuple())
            .first->second.record = std::move(record);
    }
    if (!read_) {
        read_ = [](const std::filesystem::path& file) { return readArchiveDescription(file); };
    }
}

ArchiveDescription KeptDescriptions::read(const std::filesystem::path& file) {
    return read(file, fileOnDisk(file));
}

ArchiveDescription KeptDescriptions::read(const std::filesystem::path& file,
                                          const std::optional<FileOnDisk>& before) {
    const auto last = last_.find(file.native());
    if (last != last_.end() &&
        keptStillHolds(before, last->second.record.onDisk, last->second.record.readNs)) {
        last->second.taken = true;
        return describedAsKept(last->second.record, file);
    }
    const std::uint64_t readNs = recordClockNs();
    ++opened_;
    ArchiveDescription description = read_(file);
    if (before && troubleOfTheBytes(description.trouble) && fileOnDisk(file) == before) {
        // The node is made before the lock and only spliced in under it.
        std::map<std::string, DescriptionRecord> one;
        one.emplace(file.string(), DescriptionRecord{*before, readNs, description.archive,
                                                     description.text, description.trouble});
        const std::lock_guard lock(mutex_);
        readNow_.merge(one);
    }
    return description;
}

void KeptDescriptions::folderRead(const std::filesystem::path& folder) {
    const std::lock_guard lock(mutex_);
    foldersRead_.insert(folder);
}

std::map<std::string, DescriptionRecord> KeptDescriptions::kept(
    const std::set<std::filesystem::path>& folders) const {
    const std::lock_guard lock(mutex_);
    std::map<std::string, DescriptionRecord> kept = readNow_;
    for (const auto& item : last_) {
        const std::string& path = item.first;
        const auto in = [&path](const std::filesystem::path& folder) { return isIn(path, folder); };
        if (item.second.taken || (std::any_of(folders.begin(), folders.end(), in) &&
                                  std::none_of(foldersRead_.begin(), foldersRead_.end(), in))) {
            kept.emplace(path, item.second.record);
        }
    }
    return kept;
}

}  // namespace kolvane
