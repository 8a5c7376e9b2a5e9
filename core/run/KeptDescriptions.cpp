#include "core/run/KeptDescriptions.h"

namespace kolvane {
namespace {

bool isIn(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::string& path = file.native();
    const std::string& start = folder.native();
    return path.size() > start.size() && path.starts_with(start) &&
           (start.ends_with('/') || path[start.size()] == '/');
}

}  // namespace

KeptDescriptions::KeptDescriptions(std::map<std::string, DescriptionRecord> last, Reader read)
    : last_(std::move(last)), read_(std::move(read)) {
    if (!read_) {
        read_ = [](const std::filesystem::path& file) { return readArchiveDescription(file); };
    }
}

ArchiveDescription KeptDescriptions::read(const std::filesystem::path& file) {
    const std::optional<FileOnDisk> before = fileOnDisk(file);
    const auto last = last_.find(file.string());
    if (last != last_.end() && keptStillHolds(before, last->second.onDisk, last->second.readNs)) {
        const std::lock_guard lock(mutex_);
        taken_[file.string()] = last->second;
        return ArchiveDescription{last->second.text, last->second.archive};
    }
    const std::uint64_t readNs = recordClockNs();
    ++opened_;
    ArchiveDescription description = read_(file);
    if (before && description.trouble == ArchiveTrouble::None && fileOnDisk(file) == before) {
        const std::lock_guard lock(mutex_);
        taken_[file.string()] =
            DescriptionRecord{*before, readNs, description.archive, description.text};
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
    std::map<std::string, DescriptionRecord> kept = taken_;
    for (const auto& [path, description] : last_) {
        const std::filesystem::path file(path);
        const auto in = [&file](const std::filesystem::path& folder) { return isIn(file, folder); };
        if (std::any_of(folders.begin(), folders.end(), in) &&
            std::none_of(foldersRead_.begin(), foldersRead_.end(), in)) {
            kept.emplace(path, description);
        }
    }
    return kept;
}

}  // namespace kolvane
