// Writes the area pages of one run on a pool of worker threads, and hands what each
// area gave back to the run's own thread in area order. Every page comes out as the
// pages written one after the other would: an area's first separator depends on the
// last entry of the areas before it, which a worker reads from their lists; a list
// that cannot be read twice (a FIFO) is read only once all areas before it are
// written, and its area's successor waits for it. A page that finds the disk full is
// written once more alone, and the areas after it go one at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Digest.h"
#include "core/base/FileSystem.h"
#include "core/lists/ListFormat.h"
#include "core/run/AreaQueue.h"
#include "core/run/AreaResult.h"
#include "core/run/KeptDescriptions.h"
#include "core/run/RunRecord.h"
#include "core/run/SeenFolders.h"
#include "core/settings/AreaRecord.h"
#include "core/settings/ListsFile.h"
#include "core/site/AreaPage.h"
#include "core/site/PageFrame.h"
#include "core/site/SiteExtrasRun.h"
#include "core/text/LineSource.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

// One area of a run and what the run settles for it before any page is written.
struct AreaWork {
    AreaRecord record;
    int number = 0;                    // from 1, in area base order
    std::optional<ListFormat> format;  // the layout in force for this area
    std::filesystem::path page;
    // Its page as the run first looked at it (none: no regular file), which the run
    // records of a page it leaves alone: one changed since is built again next time.
    std::optional<FileOnDisk> pageOnDisk;
    // Why the page is not written at all, found before any list is read.
    std::optional<Status> refused;
    std::filesystem::path list;
    ListReading reading;                // of its list, from lists.ini
    std::filesystem::path filesFolder;  // where the reading looks for the area's files
    // The nearest area before this one that writes the same page: this one's page
    // must replace that one's, as it would one after the other.
    std::optional<size_t> samePageBefore;
    // Left as it is on disk, neither built nor compared: it hands `nameAfter` on to
    // the next area's separator, as its result would. With the site's extras its list
    // is still read for them, and the page written after all where the name the areas
    // before hand on is not `nameBefore`, the one it was left with.
    bool unchanged = false;
    std::optional<std::u32string> nameAfter;
    std::u32string nameBefore;
    // The digest of everything its parts of the site's files depend on but the date;
    // none where its inputs cannot be known. An unchanged area whose parts a run kept
    // for it copies them, and its list is not read.
    std::optional<DigestValue> partsKey;
    // Of a page built whatever its inputs, its list a regular file: the digest of its
    // inputs but the list's bytes, which the page completes from the very bytes it
    // reads (AreaResult::inputs), so that the list is read once.
    std::optional<DigestValue> inputsButList;
    // The size of its page as the last run left it, 0 when not known: the new page
    // most likely comes out about as large.
    std::uint64_t sizeBefore = 0;
};

// The records of `areaBaseFile` in order, with their pages in `webRoot`, their lists
// and files folders, taken from `appFolder` when relative, and their lists' readings.
std::vector<AreaWork> planAreas(const std::filesystem::path& areaBaseFile,
                                const std::filesystem::path& webRoot,
                                const std::filesystem::path& appFolder, const ListsFile& readings);

struct AreaPagesSetup {
    const PageFrame* frame = nullptr;
    // What all areas share; format, virtual path, reading and files are set per area.
    AreaListing listing;
    SiteExtrasRun* extras = nullptr;
    FileSystem* fileSystem = nullptr;
    // Both always set. The archives' descriptions as the last run kept them, for
    // descriptions = archive.
    KeptDescriptions* descriptions = nullptr;
    // The files folders as the pages' inputs read them, each taken by its page.
    SeenFolders* seenFolders = nullptr;
    size_t jobs = 1;  // worker threads
};

class AreaPages {
public:
    // Called on the run's thread, in area order.
    using TakeResult = std::function<void(const AreaWork& area, const AreaResult& result)>;
    // Called on the run's thread whenever an area has finished and at least every
    // ProgressTick while areas are written.
    using Progress = std::function<void(size_t finished, size_t all)>;
    static constexpr std::chrono::milliseconds ProgressTick{100};

    AreaPages(const std::vector<AreaWork>& areas, AreaPagesSetup setup);

    // Returns once every page is written or has failed. Rethrows what a worker threw.
    void write(const TakeResult& take, const Progress& progress);

private:
    // One worker: the areas in turn, each result taken as it comes.
    void writeInOrder(const TakeResult& take, const Progress& progress);
    void handOn(size_t area, const TakeResult& take, std::exception_ptr& error);
    void work();
    // writePage(), with what it throws in the result.
    AreaResult tryWritePage(size_t area, AreaPage& reader);
    AreaResult writePage(size_t area, AreaPage& reader);
    // Waits for the area before that writes the same page, and tells the areas after an
    // unchanged one that its page is there.
    void takeTurn(size_t area);
    // The name the area's first separator follows: `before` where known, else found
    // and kept there.
    const std::u32string& separatorBefore(size_t area, std::optional<std::u32string>& before);
    // A page as the last run left it, of a run without extras: nothing written.
    AreaResult leftAsItWas(size_t area);
    // An unchanged page whose parts of the site's files are kept, when they are and
    // its first separator is the one it was left with; `before` is then that one.
    std::optional<AreaResult> fromKeptParts(size_t area, std::optional<std::u32string>& before);
    // The page's file, which tells the areas after it that the page is begun.
    Status openPage(size_t area, bool unchanged, std::unique_ptr<WritableFile>& file);
    Status pageFile(const AreaWork& area, bool unchanged, std::unique_ptr<WritableFile>& file);
    static void failWrite(AreaResult& result, const AreaPageExtras& extras, const Status& failure);
    Status prepareListing(size_t area, AreaListing& listing,
                          std::unique_ptr<const SeenFolder>& folder, ArchiveTexts& archiveTexts);
    // What the makings of one page have read of its list.
    struct ListReadings {
        int makings = 0;
        // Of the bytes whose entries the site's extras heard, in the first making.
        std::optional<DigestValue> heard;
    };
    // The totals of a list, and whether its entries are read again.
    struct TotalsReading {
        AreaTotals totals;
        bool readAgain = false;
        std::optional<DigestValue> bytes;  // of what the totals were counted from
    };
    // From the list to the last byte of the page, made again where the list changed
    // between its readings; `file` is the page's.
    void writeFromList(const AreaWork& area, AreaPageExtras& extras, AreaListing& listing,
                       AreaPage& reader, std::unique_ptr<WritableFile>& file, AreaResult& result);
    // The page's file begun anew, its old bytes dropped.
    Status remakePage(const AreaWork& area, bool unchanged, std::unique_ptr<WritableFile>& file);
    // The entry count goes to `result`, and the inputs its list completes. False where
    // the list's readings for the totals and for the entries read other bytes.
    bool writeBody(const AreaWork& area, AreaPageExtras& extras, PageWriter& page,
                   AreaListing& listing, AreaPage& reader, AreaResult& result,
                   ListReadings& readings);
    static void takeListDigest(const AreaWork& area, const std::optional<DigestValue>& bytes,
                               const DigestReading& start, AreaPageExtras& extras,
                               AreaResult& result);
    TotalsReading countTotals(const AreaWork& area, LineSource& list, const AreaListing& listing,
                              ListChunk& readOnce);
    // Once more, for a page that ran out of room while others were written.
    AreaResult writeAlone(size_t area);
    // With descriptions = archive: the descriptions its entries take, read on the
    // threads no worker holds. Fails with the loader's reason where the archive library
    // is needed and missing.
    Status readArchivesAhead(const AreaWork& area, AreaListing& listing, const SeenFolder& folder,
                             ArchiveTexts& texts);
    void readKeptFolder(const AreaWork& area, bool anyFile,
                        std::promise<KeptDescriptions::Folder*>& read);
    static Status keepReadings(KeptDescriptions::Folder& kept,
                               const std::vector<const AreaFile*>& wanted,
                               std::vector<KeptDescriptions::Folder::Reading>& readings);
    // The area's entries, a large list in chunks on the threads no worker holds.
    int writeEntries(const AreaWork& area, LineSource& list, PageWriter& page,
                     const AreaListing& listing, AreaPage& reader);
    // The name of the entry shown last before `area` starts, which decides its first separator.
    std::u32string nameBefore(size_t area);
    AreaListing listingOf(const AreaWork& area) const;

    const std::vector<AreaWork>& areas_;
    AreaPagesSetup setup_;
    AreaQueue queue_;
    // Of the run's threads, those that no worker holds.
    std::atomic<size_t> spareThreads_{0};
};

}  // namespace kolvane
