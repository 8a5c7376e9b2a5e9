// The site's extras through one generation run: what each area page's entries give
// (gathered while the page is written, on whichever thread writes it) and the files
// written from all of it, in area order. With no extra chosen every hook does nothing
// and the pages are as without them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/base/Digest.h"
#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/settings/AreaRecord.h"
#include "core/settings/ProgramSettings.h"
#include "core/site/AreaSiteParts.h"
#include "core/site/IndexPage.h"
#include "core/site/NewestFiles.h"
#include "core/site/OrderedParts.h"
#include "core/site/PageFrame.h"
#include "core/site/SiteExtras.h"
#include "core/site/SiteFacts.h"
#include "core/site/SiteFileBefore.h"
#include "core/site/SitePartsBuilder.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

class SiteExtrasRun;

// The hooks of one area page, in the order the run calls them. The area's parts of
// the site's files end when it goes, whether its page was written or not.
class AreaPageExtras {
public:
    AreaPageExtras(SiteExtrasRun& run, AreaSiteParts* area);
    AreaPageExtras(const AreaPageExtras&) = delete;
    AreaPageExtras& operator=(const AreaPageExtras&) = delete;
    ~AreaPageExtras();

    // Whether the page shows the totals of its area under its heading.
    bool totalsWanted() const;
    // Under the area heading, once the list has been opened; `totals`: of the entries
    // the page will show, where totalsWanted().
    void beginEntries(PageWriter& page, const AreaTotals* totals);
    // For a page made once more from its list after endEntries(): the totals line, and
    // the area's totals where nothing else is gathered. The entries the sink heard stay:
    // the page must be made of the bytes they came from.
    void totalsAgain(PageWriter& page, const AreaTotals& totals);
    // What the area page tells of every entry; none when nothing is gathered.
    EntrySink* entrySink();
    // After the list's last line: the area goes whole into the site's files, whatever
    // becomes of its page.
    void endEntries();
    // The digest of everything the area's parts depend on but the date, when known
    // (before the entries, or once the list is read); parts without one are not kept.
    void keyParts(const std::optional<DigestValue>& key);
    // The failure of the page, told with what the site's files hold of its area: all
    // its entries once its list was read to its end, else none.
    Status pageFailure(const Status& failure) const;

private:
    SiteExtrasRun& run_;
    AreaSiteParts* area_;
    std::optional<SitePartsBuilder> partsBuilder_;
    bool whole_ = false;    // the list was read to its end
    bool counted_ = false;  // the totals alone, counted before the entries
};

class SiteExtrasRun {
public:
    using PathOf = std::function<std::filesystem::path(const char* fileName)>;

    // By the file's name, files.json and the search index as the last run left them.
    using FilesBefore = std::map<std::string, SiteFileBefore>;

    // `pathOf` names where a file of the site goes. files.json and the search index
    // are begun here and grow as the areas are read; what `before` holds of one is
    // taken from it instead, and where that is every area and its head and end are
    // the same, the file is left as it is. The old files' descriptors in `before` are
    // this run's to close.
    SiteExtrasRun(SiteExtras extras, CalendarDate today, const ProgramSettings& settings,
                  PathOf pathOf, FileSystem& fileSystem, const FilesBefore& before = {});
    SiteExtrasRun(const SiteExtrasRun&) = delete;
    SiteExtrasRun& operator=(const SiteExtrasRun&) = delete;
    ~SiteExtrasRun();

    const SiteExtras& extras() const { return extras_; }
    CalendarDate today() const { return today_; }

    // Where the areas' parts are kept between runs; none are kept without it.
    void keepPartsIn(std::filesystem::path folder) { keptFolder_ = std::move(folder); }

    // The hooks of area `areaNumber`; areas may be written in any order and at once,
    // and an area again, which drops what it gathered before. With `partsKey`, the
    // digest of everything its parts depend on but the date, they are kept for the next
    // run; with `keyedLater`, under the key AreaPageExtras::keyParts() gives.
    AreaPageExtras areaPage(int areaNumber, const AreaRecord& record,
                            const std::optional<DigestValue>& partsKey = std::nullopt,
                            bool keyedLater = false);
    // The area's parts as a run kept them for `partsKey`, instead of its list's
    // entries; none where no such parts are kept. A failure where they could not be
    // read to their end: the area's parts end with what was read.
    std::optional<Status> takeKeptArea(int areaNumber, const AreaRecord& record,
                                       const DigestValue& partsKey);

    IndexExtras indexExtras() const;

    // Once every area is done: newfiles.html, files.json, newfiles.atom,
    // searchindex.txt and search.js, as chosen. Failures are added.
    void writeFiles(const PageFrame& frame, std::vector<Status>& failures);
    // The files writeFiles() writes, as chosen, in the order it names them above.
    std::vector<std::filesystem::path> files() const;
    // After writeFiles(), by the file's name: files.json and the search index where
    // they were made without a failure.
    std::map<std::string, SiteFileMade> filesMade() const;

private:
    friend class AreaPageExtras;

    // A file made of the areas' parts.
    struct PartsFile {
        std::filesystem::path path;
        std::unique_ptr<WritableFile> file;
        std::unique_ptr<OrderedParts> parts;
        Status status = Status::ok();
        SiteFileBefore before;
        SiteFileMade made;
        bool written = false;  // closed without a failure

        void open(FileSystem& fileSystem, std::string_view head, std::string_view end,
                  const std::filesystem::path& scratchFolder);
        // Where the area's part is taken from the old file: begun as it.
        bool beginCopied(int areaNumber);
        // The old file, once nothing is copied from it any more.
        void releaseOld(FileSystem& fileSystem);
        void close(std::string_view end, std::vector<Status>& failures);
    };

    AreaSiteParts& beginArea(int areaNumber, const AreaRecord& record);
    // Whether a site file takes the area's part from the one the last run left.
    bool copiedAnywhere(int areaNumber) const;
    void finishArea(const AreaSiteParts& area);
    void keepArea(AreaSiteParts& area);

    SiteExtras extras_;
    CalendarDate today_;
    SiteFacts facts_;
    NewestFiles newestFiles_;
    PathOf pathOf_;
    FileSystem& fileSystem_;
    PartsFile filesJson_;
    PartsFile searchIndex_;
    std::mutex mutex_;
    std::map<int, AreaSiteParts> areas_;  // by area number; its nodes stay in place
    std::filesystem::path keptFolder_;
    std::vector<Status> keptFailures_;  // parts that could not be kept, under mutex_
};

// The totals line under an area's heading.
std::string areaTotalsLine(const AreaTotals& totals);

}  // namespace kolvane
