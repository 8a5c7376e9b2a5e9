/*
 * Matches the last run's record of the site files against the disk, the areas' keys and their kept
 * parts, and gives the byte ranges that can be copied. After the new files are in place, record()
 * notes their ranges for the next run. Both build the map key as web root / name, so the web root
 * must be spelled alike in both runs.
 */
#include "core/run/SiteFileRanges.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/site/KeptParts.h"
#include "core/site/SiteFileNames.h"

namespace kolvane {

SiteExtrasRun::FilesBefore SiteFileRanges::open(const std::filesystem::path& webRoot,
                                                const std::vector<AreaWork>& areas,
                                                const std::filesystem::path& keptFolder,
                                                CalendarDate today) {
    SiteExtrasRun::FilesBefore before;
    if (keptFolder.empty()) {
        return before;
    }
    for (const char* name : {FilesJsonFileName, SearchIndexFileName}) {
        const std::filesystem::path path = webRoot / name;
        const auto recorded = last_.find(path.string());
        if (recorded == last_.end()) {
            continue;
        }
        const SiteFileRecord& site = recorded->second;
        // A link in the file's place fails to open and counts as no file. The check below asks the
        // open descriptor, so the file compared is the one copied from, even if the path is
        // replaced meanwhile.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        // Edited, replaced or written by another program since: nothing of it is taken.
        if (fileOnDisk(fd) != site.onDisk) {
            ::close(fd);
            continue;
        }
        // The entry is made only once the file has passed, and from here the descriptor belongs to
        // whoever takes the result.
        SiteFileBefore& file = before[name];
        file.fd = fd;
        file.frame = site.frame;
        for (const AreaWork& area : areas) {
            const auto part = site.parts.find(area.number);
            // The cheap comparisons come first; the kept parts are looked at only for an area
            // whose key and range fit.
            if (!area.partsKey || part == site.parts.end() || part->second.key != *area.partsKey ||
                part->second.offset + part->second.size > site.onDisk.size ||
                !keptPartsFit(keptPartsFile(keptFolder, area.number), *area.partsKey, today)) {
                continue;
            }
            file.ranges[area.number] = OrderedParts::Placed{part->second.offset, part->second.size};
        }
        // The recorded count catches areas dropped since: with 5 recorded and 4 now, all 4 may
        // have ranges, yet the file still holds a fifth.
        file.everyArea = file.ranges.size() == areas.size() && site.areaCount == areas.size();
    }
    return before;
}

std::map<std::string, SiteFileRecord> SiteFileRanges::record(
    const std::filesystem::path& webRoot, const std::map<std::string, SiteFileMade>& made,
    const std::vector<AreaWork>& areas) {
    std::map<std::string, SiteFileRecord> record;
    for (const auto& [name, file] : made) {
        const std::filesystem::path path = webRoot / name;
        const std::optional<FileOnDisk> onDisk = fileOnDisk(path);
        // Without a record, the next run copies nothing from this file.
        if (!onDisk) {
            continue;
        }
        SiteFileRecord& site = record[path.string()];
        site.frame = file.frame;
        site.onDisk = *onDisk;
        site.areaCount = areas.size();
        for (const auto& [number, placed] : file.placed) {
            // Area numbers start at 1 and follow the order of `areas`; a number of 0 wraps to a
            // huge index and fails the bound below.
            const size_t at = static_cast<size_t>(number - 1);
            if (at < areas.size() && areas[at].partsKey && file.wholeAreas.contains(number)) {
                site.parts[number] =
                    SitePartRecord{*areas[at].partsKey, placed.offset, placed.size};
            }
        }
    }
    return record;
}

}  // namespace kolvane
