// newfiles.atom, the feed of the newest files, written at the end of a run; it
// replaces an earlier file of its name only when complete.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/site/AreaSiteParts.h"
#include "core/site/SiteFacts.h"

namespace kolvane {

// newfiles.atom lists at most this many files, the newest of them.
inline constexpr size_t NewFilesFeedLimit = 200;

// newfiles.atom: an Atom feed (RFC 4287) of the first NewFilesFeedLimit files of
// `newest`, in its order; of each the entry feedEntry() made. Every link and id starts
// with what feedLinks() has.
struct FeedLinks {
    std::string base;  // of absolute links, empty for links relative to the feed
    std::string tag;   // of ids
};
FeedLinks feedLinks(const SiteFacts& facts);
std::string feedEntry(const FeedLinks& links, const AreaSiteParts& area, const NewFile& file);
Status writeNewFilesFeed(const std::filesystem::path& file, const SiteFacts& facts,
                         const std::vector<const AreaSiteParts*>& areas,
                         const std::vector<NewFile>& newest, FileSystem& fileSystem);

}  // namespace kolvane
