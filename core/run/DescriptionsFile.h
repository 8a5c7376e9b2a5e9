// The kept descriptions of one files folder (descriptions = archive), in a file of its
// own in the kept parts' folder, named by a digest of the folder's key: a run reads only
// the files of the folders its changed areas read, and writes only those that changed.
// Sealed as the record is, and naming its folder, so that a file that is damaged, cut,
// of another app folder, version or folder reads as empty.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/run/RunRecord.h"

namespace kolvane {

// By the file's name in its folder.
using FolderDescriptions = std::map<std::string, DescriptionRecord, std::less<>>;

// The file of the folder whose key (canonicalKey()) is `folderKey`, in `keptFolder`.
std::filesystem::path descriptionsFileOf(const std::filesystem::path& keptFolder,
                                         const std::filesystem::path& folderKey);
// Whether `name` is one descriptionsFileOf() gives.
bool isDescriptionsFileName(std::string_view name);

// Hands each description of `file` to `take`, in the order of their names; false where
// the file is missing or cannot be trusted (`take` may then have had some of them).
using TakeDescription = std::function<void(std::string&& name, DescriptionRecord&& description)>;
bool readDescriptionsFile(const std::filesystem::path& file, const std::filesystem::path& appFolder,
                          const std::filesystem::path& folderKey, const TakeDescription& take);
// The same as a whole; none where the file is missing or cannot be trusted.
std::optional<FolderDescriptions> readDescriptionsFile(const std::filesystem::path& file,
                                                       const std::filesystem::path& appFolder,
                                                       const std::filesystem::path& folderKey);
// In place in one step once whole.
Status writeDescriptionsFile(FileSystem& fileSystem, const std::filesystem::path& file,
                             const std::filesystem::path& appFolder,
                             const std::filesystem::path& folderKey,
                             const FolderDescriptions& descriptions);

}  // namespace kolvane
