// The site's extras through one generation run: what each area page's entries give
// (gathered while the page is written, on whichever thread writes it) and the files
// written from all of it at the end, in area order. With no extra chosen every hook
// does nothing and the pages are as without them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/settings/AreaRecord.h"
#include "core/settings/ProgramSettings.h"
#include "core/site/AreaCollection.h"
#include "core/site/AreaCollector.h"
#include "core/site/IndexPage.h"
#include "core/site/PageFrame.h"
#include "core/site/SiteExtras.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

// The hooks of one area page, in the order the run calls them.
class AreaPageExtras {
public:
    AreaPageExtras(const SiteExtras& extras, CalendarDate today, AreaCollection* area,
                   std::filesystem::path scratchFolder);
    AreaPageExtras(const AreaPageExtras&) = delete;
    AreaPageExtras& operator=(const AreaPageExtras&) = delete;

    // Under the area heading, once the list has been opened.
    void beginEntries(PageWriter& page);
    // What the list reader tells of every entry; none when nothing is gathered.
    EntrySink* entrySink();
    // After the page's last byte has been flushed to `file`, before its commit.
    Status finish(WritableFile& file);

private:
    const SiteExtras& extras_;
    CalendarDate today_;
    AreaCollection* area_;
    std::filesystem::path scratchFolder_;
    std::optional<AreaCollector> collector_;
    std::optional<unsigned long long> totalsLine_;
};

class SiteExtrasRun {
public:
    SiteExtrasRun(SiteExtras extras, CalendarDate today);

    const SiteExtras& extras() const { return extras_; }

    // The hooks of area `areaNumber`; areas may be written in any order and at once.
    AreaPageExtras areaPage(int areaNumber, const AreaRecord& record,
                            const std::filesystem::path& scratchFolder);

    IndexExtras indexExtras() const;

    // newfiles.html, files.json, newfiles.atom, searchindex.txt and search.js, as
    // chosen; `pathOf` names where a file of the site goes. Failures are added.
    void writeFiles(const ProgramSettings& settings, const PageFrame& frame,
                    const std::function<std::filesystem::path(const char*)>& pathOf,
                    FileSystem& fileSystem, std::vector<Status>& failures);

private:
    SiteExtras extras_;
    CalendarDate today_;
    std::mutex mutex_;
    std::map<int, AreaCollection> areas_;  // by area number; its nodes stay in place
};

// The totals line under an area's heading. Its length is fixed, so that it can be
// written as blanks before the list is read and filled in afterwards.
inline constexpr size_t AreaTotalsLineLength = 128;
std::string areaTotalsLine(const AreaTotals& totals);

}  // namespace kolvane
