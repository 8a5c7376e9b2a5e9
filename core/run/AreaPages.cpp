#include "core/run/AreaPages.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <system_error>
#include <thread>

#include "core/base/DiscardedFile.h"
#include "core/lists/ArchiveDescription.h"
#include "core/lists/CodePageGuess.h"
#include "core/run/PageInputs.h"
#include "core/run/PageKeys.h"
#include "core/settings/AreaBaseReader.h"
#include "core/settings/PagePath.h"
#include "core/settings/StoredPath.h"
#include "core/site/ChunkedEntries.h"
#include "core/text/LineSource.h"
#include "core/text/ListEncoding.h"
#include "core/writing/PageFile.h"
#include "core/writing/PageWriter.h"

namespace kolvane {
namespace {

// What other pages written at the same time may have taken away.
bool isOutOfRoom(const Status& status) {
    return status.errorNumber() == ENOSPC || status.errorNumber() == EDQUOT;
}

enum class ListKind { Missing, Regular, Other };

// Lists below this size are written in one piece: chunks would gain them little.
constexpr std::uintmax_t ChunkedListBytes = 1024 * 1024;
// Threads for one list in chunks, beyond the worker's own.
constexpr size_t MostChunkHelpers = 6;
// Threads reading one area's archives ahead, beyond the worker's own.
constexpr size_t MostArchiveHelpers = 7;
// A page whose list changed between the readings for its totals and for its entries is
// made again from the list, up to this many times in all.
constexpr int MostPageMakings = 3;

bool isLargeList(const std::filesystem::path& list) {
    std::error_code error;
    return std::filesystem::is_regular_file(list, error) &&
           std::filesystem::file_size(list, error) >= ChunkedListBytes && !error;
}

ListKind listKind(const std::filesystem::path& list) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(list, error);
    if (error) {
        return ListKind::Missing;
    }
    return std::filesystem::is_regular_file(status) ? ListKind::Regular : ListKind::Other;
}

}  // namespace

std::vector<AreaWork> planAreas(const std::filesystem::path& areaBaseFile,
                                const std::filesystem::path& webRoot,
                                const std::filesystem::path& appFolder, const ListsFile& readings) {
    std::vector<AreaWork> areas;
    // By the keys' text: paths compare step by step, and every page shares the steps
    // of the web root.
    std::map<std::string, size_t, std::less<>> lastAreaOfPage;
    PageKeys pageKeys;
    std::optional<ListFormat> format;
    AreaRecord record;
    AreaBaseReader areaBase(areaBaseFile);
    while (areaBase.next(record)) {
        // A format the run does not know leaves the one before it in force.
        if (const std::optional<ListFormat> known = listFormatFromLetter(record.format)) {
            format = known;
        }
        AreaWork area;
        area.number = static_cast<int>(areas.size()) + 1;
        area.format = format;
        if (Status placed = pageInWebRoot(webRoot, record.pageFile, area.page); !placed.isOk()) {
            area.refused = std::move(placed);
        } else if (holdsControlCharacter(record.listPath)) {
            area.refused = Status::failure(area.page.string(), ListPathControlReason);
        }
        area.list = resolveStoredPath(record.listPath, appFolder);
        area.reading = readings.readingFor(record.listPath, appFolder);
        settleEncoding(area.list, area.reading);
        // The reading's folder, else the list's own.
        area.filesFolder = area.reading.filesFolder.empty()
                               ? area.list.parent_path()
                               : resolveStoredPath(area.reading.filesFolder, appFolder);
        if (!area.refused) {
            const PathLook look = lookAt(area.page);
            area.pageOnDisk = look.file;
            const auto [samePage, first] =
                lastAreaOfPage.try_emplace(pageKeys.keyTextOf(area.page, look.link), 0);
            if (!first) {
                area.samePageBefore = samePage->second;
            }
            samePage->second = areas.size();
        }
        area.record = std::move(record);
        areas.push_back(std::move(area));
    }
    return areas;
}

AreaPages::AreaPages(const std::vector<AreaWork>& areas, AreaPagesSetup setup)
    : areas_(areas), setup_(std::move(setup)), queue_(areas.size()) {}

void AreaPages::write(const TakeResult& take, const Progress& progress) {
    if (areas_.empty()) {
        return;
    }
    // An area left as it is takes next to nothing: threads for those would cost more.
    const bool extras = setup_.extras->extras().any();
    const auto toBuild = static_cast<size_t>(
        std::count_if(areas_.begin(), areas_.end(),
                      [extras](const AreaWork& area) { return !area.unchanged || extras; }));
    const size_t count = std::clamp<size_t>(std::min(setup_.jobs, toBuild), 1, areas_.size());
    spareThreads_ = setup_.jobs > count ? setup_.jobs - count : 0;
    if (count == 1) {
        writeInOrder(take, progress);
        return;
    }
    std::exception_ptr error;
    {
        std::vector<std::jthread> workers;
        for (size_t i = 0; i < count; ++i) {
            workers.emplace_back([this] { work(); });
        }
        for (size_t area = 0; area < areas_.size(); ++area) {
            size_t finished = 0;
            while (!queue_.waitFinishedFor(area, ProgressTick, finished)) {
                progress(finished, areas_.size());
            }
            progress(finished, areas_.size());
            handOn(area, take, error);
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

// On the run's own thread: a thread started for one worker would cost more than a
// night that changes little takes for its pages.
void AreaPages::writeInOrder(const TakeResult& take, const Progress& progress) {
    std::exception_ptr error;
    AreaPage reader;
    while (const std::optional<size_t> area = queue_.take()) {
        queue_.finish(*area, tryWritePage(*area, reader));
        progress(*area + 1, areas_.size());
        handOn(*area, take, error);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

// The finished area's result to `take`, until the first error. Where other threads may
// have written beside it (a page out of room), the page is made again alone.
void AreaPages::handOn(size_t area, const TakeResult& take, std::exception_ptr& error) {
    const AreaResult* result = &queue_.waitFinished(area);
    AreaResult retried;
    // The site's files take each area's part once.
    if (result->outOfRoom && setup_.jobs > 1 && !setup_.extras->extras().feed &&
        !setup_.extras->extras().search) {
        retried = writeAlone(area);
        result = &retried;
    }
    if (result->error && !error) {
        error = result->error;
    }
    if (!error) {
        take(areas_[area], *result);
    }
}

void AreaPages::work() {
    AreaPage reader;
    while (const std::optional<size_t> area = queue_.take()) {
        queue_.finish(*area, tryWritePage(*area, reader));
    }
    ++spareThreads_;
}

AreaResult AreaPages::tryWritePage(size_t area, AreaPage& reader) {
    try {
        return writePage(area, reader);
    } catch (...) {
        AreaResult result;
        result.error = std::current_exception();
        return result;
    }
}

// As one thread would write it: with every page before it in place and the room
// of the pages it replaced given back, and no other page being written.
AreaResult AreaPages::writeAlone(size_t area) {
    queue_.pauseWhenIdle();
    setup_.fileSystem->finish();
    AreaPage reader;
    AreaResult result = tryWritePage(area, reader);
    queue_.resume();
    return result;
}

AreaResult AreaPages::writePage(size_t index, AreaPage& reader) {
    const AreaWork& area = areas_[index];
    AreaResult result;
    // The site's extras take every area's entries, so an unchanged page's list is still
    // read for them, into no file.
    if (area.unchanged && !setup_.extras->extras().any()) {
        return leftAsItWas(index);
    }
    std::optional<std::u32string> before;
    if (std::optional<AreaResult> kept = fromKeptParts(index, before)) {
        return std::move(*kept);
    }
    result.unchanged = area.unchanged;
    // First: the area's parts of the site's files end with it, whatever stops its page.
    // A page that reads its list for its inputs keys its parts by the bytes it reads.
    AreaPageExtras extras = setup_.extras->areaPage(
        area.number, area.record, area.inputsButList ? std::nullopt : area.partsKey,
        area.inputsButList.has_value());
    if (area.refused) {
        queue_.pageCreated(index, false);
        result.failure = extras.pageFailure(*area.refused);
        return result;
    }
    AreaListing listing = listingOf(area);
    std::unique_ptr<const SeenFolder> folder;
    ArchiveTexts archiveTexts;
    if (Status ready = prepareListing(index, listing, folder, archiveTexts); !ready.isOk()) {
        queue_.pageCreated(index, false);
        result.failure = ready;
        return result;
    }
    takeTurn(index);
    // Only an unchanged page needs its first separator before its file: any other is
    // created first, since the areas after it wait for its page to look up theirs.
    if (area.unchanged && listing.separateArchives) {
        result.unchanged = separatorBefore(index, before) == area.nameBefore;
    }
    std::unique_ptr<WritableFile> file;
    if (Status created = openPage(index, result.unchanged, file); !created.isOk()) {
        failWrite(result, extras, created);
        return result;
    }
    if (listing.separateArchives) {
        separatorBefore(index, before);
        reader.continueAfter(std::move(*before));
    }
    if (listKind(area.list) == ListKind::Other) {
        // Read once, and in the order the areas come.
        queue_.waitAllFinishedBefore(index);
    }
    writeFromList(area, extras, listing, reader, file, result);
    return result;
}

void AreaPages::writeFromList(const AreaWork& area, AreaPageExtras& extras, AreaListing& listing,
                              AreaPage& reader, std::unique_ptr<WritableFile>& file,
                              AreaResult& result) {
    const std::u32string carriedIn = reader.lastEntryName();
    ListReadings readings;
    for (;;) {
        PageWriter page(*file);
        if (writeBody(area, extras, page, listing, reader, result, readings)) {
            writeAreaFoot(page, *setup_.frame, result.entryCount);
            result.nameAfter = reader.lastEntryName();
            if (Status finished = finishPage(area.page, page.flush(), *file); !finished.isOk()) {
                failWrite(result, extras, finished);
            }
            return;
        }
        result.nameAfter = reader.lastEntryName();
        if (++readings.makings == MostPageMakings) {
            break;
        }
        reader.continueAfter(carriedIn);
        if (Status created = remakePage(area, result.unchanged, file); !created.isOk()) {
            failWrite(result, extras, created);
            return;
        }
    }
    // Nothing kept of it: the next run builds it.
    extras.keyParts(std::nullopt);
    result.failure = extras.pageFailure(Status::failure(
        area.page.string(),
        "its list " + area.list.string() + " changed while the page was made, " +
            std::to_string(MostPageMakings) + " times: the page is left as it was"));
}

Status AreaPages::remakePage(const AreaWork& area, bool unchanged,
                             std::unique_ptr<WritableFile>& file) {
    file.reset();
    return pageFile(area, unchanged, file);
}

// A page as the last run left it goes to a file that keeps nothing (its list is read for
// the site's files alone); any other to a new page.
Status AreaPages::pageFile(const AreaWork& area, bool unchanged,
                           std::unique_ptr<WritableFile>& file) {
    if (unchanged) {
        file = std::make_unique<DiscardedFile>();
        return Status::ok();
    }
    Status created = createPage(*setup_.fileSystem, area.page, file);
    if (created.isOk()) {
        file->expectSize(area.sizeBefore);
    }
    return created;
}

const std::u32string& AreaPages::separatorBefore(size_t index,
                                                 std::optional<std::u32string>& before) {
    if (!before) {
        before = nameBefore(index);
    }
    return *before;
}

void AreaPages::takeTurn(size_t index) {
    const AreaWork& area = areas_[index];
    if (area.samePageBefore) {
        queue_.waitFinished(*area.samePageBefore);
    }
    // An unchanged page begins with the separator it was left with, or is written. Its
    // page is there either way: the areas after it need not wait for this one's.
    if (area.unchanged) {
        queue_.pageCreated(index, true);
    }
}

AreaResult AreaPages::leftAsItWas(size_t index) {
    const AreaWork& area = areas_[index];
    queue_.pageCreated(index, area.nameAfter.has_value());
    AreaResult result;
    result.unchanged = true;
    result.nameAfter = area.nameAfter;
    return result;
}

std::optional<AreaResult> AreaPages::fromKeptParts(size_t index,
                                                   std::optional<std::u32string>& before) {
    const AreaWork& area = areas_[index];
    if (!area.unchanged || !area.partsKey || area.refused) {
        return std::nullopt;
    }
    // Its page is there whichever way it goes: the areas after it need not wait.
    queue_.pageCreated(index, true);
    if (setup_.listing.separateArchives) {
        before = nameBefore(index);
        if (*before != area.nameBefore) {
            return std::nullopt;
        }
    }
    std::optional<Status> taken =
        setup_.extras->takeKeptArea(area.number, area.record, *area.partsKey);
    if (!taken) {
        return std::nullopt;
    }
    AreaResult result;
    result.unchanged = true;
    result.partsKept = true;
    result.nameAfter = area.nameAfter;
    if (!taken->isOk()) {
        result.failure = std::move(*taken);
    }
    return result;
}

Status AreaPages::openPage(size_t index, bool unchanged, std::unique_ptr<WritableFile>& file) {
    const AreaWork& area = areas_[index];
    Status created = pageFile(area, unchanged, file);
    // An unchanged area told the areas after it of its page before it knew it differs.
    if (!area.unchanged) {
        queue_.pageCreated(index, created.isOk());
    }
    return created;
}

void AreaPages::failWrite(AreaResult& result, const AreaPageExtras& extras, const Status& failure) {
    result.outOfRoom = isOutOfRoom(failure);
    result.failure = extras.pageFailure(failure);
}

// What must hold before the page is made, or the old page is kept: a files folder that
// cannot be read (an unmounted disk) would leave out or unlink every entry, and a list
// without its converter cannot be read at all. With descriptions = archive, the
// archives are read ahead into `archiveTexts`. The files folder is the one the page's
// inputs read, where they handed it on.
Status AreaPages::prepareListing(size_t index, AreaListing& listing,
                                 std::unique_ptr<const SeenFolder>& folder,
                                 ArchiveTexts& archiveTexts) {
    const AreaWork& area = areas_[index];
    if (listing.reading.needsFilesFolder()) {
        folder = setup_.seenFolders->take(index);
        if (!folder) {
            auto read = std::make_unique<SeenFolder>();
            if (Status listed = AreaFiles::read(area.filesFolder,
                                                listing.reading.needsFileDetails(), read->files);
                !listed.isOk()) {
                return Status::failure(area.page.string(), unreadableFolderText(listed));
            }
            folder = std::move(read);
        }
        listing.files = &folder->files;
    }
    if (Status found = findConverter(listing.reading.encoding); !found.isOk()) {
        return Status::failure(area.page.string(), undecodableListText(area.list.string(), found));
    }
    if (listing.reading.descriptions == DescriptionSource::Archive) {
        // Without the library every description read would silently be missing.
        if (Status loaded = readArchivesAhead(area, listing, *folder, archiveTexts);
            !loaded.isOk()) {
            return Status::failure(area.page.string(),
                                   "no descriptions from the archives: " + loaded.message());
        }
    }
    return Status::ok();
}

// The heading and the entries; a list that cannot be opened gives a page of the foot
// alone, without a message. A page built whatever its inputs takes its list's digest
// from the bytes it reads. With the totals, counted before the entries, the list is
// read twice through one descriptor (a list renamed over it is not read), and the
// digests of the two readings tell whether a rewrite in place came between them.
bool AreaPages::writeBody(const AreaWork& area, AreaPageExtras& extras, PageWriter& page,
                          AreaListing& listing, AreaPage& reader, AreaResult& result,
                          ListReadings& readings) {
    const bool digested = area.inputsButList.has_value();
    const DigestReading start = digested ? startDigestReading(area.list) : DigestReading{};
    LineSource list;
    if (!openList(list, area.list, listing.reading).isOk()) {
        return true;
    }
    if (digested || extras.totalsWanted()) {
        list.digestBytes();
    }
    writeAreaHead(page, *setup_.frame, area.record.name);
    ListChunk readOnce;
    std::optional<TotalsReading> totals;
    if (extras.totalsWanted()) {
        totals = countTotals(area, list, listing, readOnce);
    }
    if (readings.makings == 0) {
        extras.beginEntries(page, totals ? &totals->totals : nullptr);
    } else {
        extras.totalsAgain(page, totals->totals);
    }
    listing.entrySink = extras.entrySink();
    const bool heard = listing.entrySink != nullptr;
    result.entryCount = readOnce.lineCount() > 0 ? reader.writeAreaEntries(readOnce, page, listing)
                                                 : writeEntries(area, list, page, listing, reader);
    const std::optional<DigestValue> bytes = list.bytesDigest();
    if (heard) {
        readings.heard = bytes;
    }
    extras.endEntries();
    // A reading that failed tells nothing: its page is as one reading alone makes it.
    if (totals && totals->readAgain && bytes && totals->bytes &&
        (*bytes != *totals->bytes || (readings.heard && *readings.heard != *bytes))) {
        return false;
    }
    if (digested) {
        takeListDigest(area, bytes, start, extras, result);
    }
    return true;
}

// Right after the reading, before the page is in place: what changes the list later
// is not the page's. A page left as it was keeps its inputs; its parts are of the
// bytes read now.
void AreaPages::takeListDigest(const AreaWork& area, const std::optional<DigestValue>& bytes,
                               const DigestReading& start, AreaPageExtras& extras,
                               AreaResult& result) {
    std::optional<DigestValue> inputs;
    if (bytes) {
        inputs = withListBytes(*area.inputsButList, *bytes);
        extras.keyParts(areaPartsKey(*inputs, area.number));
    } else {
        extras.keyParts(std::nullopt);  // none kept: its list is read next time
    }
    if (!result.unchanged) {
        result.inputs = inputs;
        result.listRead = bytes ? recordOfReading(area.list, start, *bytes) : std::nullopt;
    }
}

// The totals line stands before the entries, so they are counted first, from the same
// descriptor, which then goes back to the list's start for the entries. A list that is
// no regular file can be read only once: it is read whole into `readOnce`, for the page
// to be written from.
AreaPages::TotalsReading AreaPages::countTotals(const AreaWork& area, LineSource& list,
                                                const AreaListing& pageListing,
                                                ListChunk& readOnce) {
    // Neither the separators nor the names' letter case count for the totals: the
    // files are looked up as the list spells them either way.
    AreaListing listing = pageListing;
    listing.separateArchives = false;
    listing.reading.letterCase = LetterCase::Keep;
    TotalsCount count;
    TotalsReading reading;
    if (listKind(area.list) == ListKind::Regular) {
        AreaPage().tellAreaEntries(list, listing, count);
        reading.bytes = list.bytesDigest();
        reading.readAgain = true;
        setup_.fileSystem->readingAgain(area.list);
        // One that cannot go back (a FIFO since put in its place) is opened again.
        if (list.rewind() || openList(list, area.list, listing.reading).isOk()) {
            list.digestBytes();
        }
        reading.totals = count.totals;
        return reading;
    }
    for (std::string line; list.next(line);) {
        readOnce.add(line);
    }
    AreaPage().tellAreaEntries(readOnce, listing, count);
    reading.totals = count.totals;
    return reading;
}

// A list that is no regular file is read once, so its archives are read as it comes.
// The folder's kept descriptions are read while the list is.
Status AreaPages::readArchivesAhead(const AreaWork& area, AreaListing& listing,
                                    const SeenFolder& folder, ArchiveTexts& texts) {
    LineSource list;
    if (listKind(area.list) != ListKind::Regular ||
        !openList(list, area.list, listing.reading).isOk()) {
        return archiveReaderLoaded();
    }
    std::promise<KeptDescriptions::Folder*> keptRead;
    std::future<KeptDescriptions::Folder*> keptFolder = keptRead.get_future();
    const std::jthread loading([&] { readKeptFolder(area, listing.files->size() > 0, keptRead); });
    const std::vector<const AreaFile*> wanted = ListEntries().findFilesToDescribe(list, listing);
    KeptDescriptions::Folder& kept = *keptFolder.get();
    size_t helpers = spareThreads_.load();
    while (helpers > 0 && !spareThreads_.compare_exchange_weak(
                              helpers, helpers - std::min(helpers, MostArchiveHelpers))) {
    }
    helpers = std::min(helpers, MostArchiveHelpers);
    std::vector<KeptDescriptions::Folder::Reading> readings(wanted.size());
    // Each file as the page's inputs saw it, where they did.
    texts.readAhead(
        *listing.files, wanted, helpers, listing.reading.encoding, listing.reading.letterCase,
        [&kept, &folder, &readings](const AreaFile& file, const std::filesystem::path& path,
                                    size_t place) {
            const auto seen = folder.onDisk.find(&file);
            return kept.read(file.diskName, path,
                             seen != folder.onDisk.end() ? seen->second : fileOnDisk(path),
                             readings[place]);
        });
    spareThreads_ += helpers;
    listing.archiveTexts = &texts;
    return keepReadings(kept, wanted, readings);
}

// The archive library is loaded only for an archive that is read: where the folder
// keeps none, right after its descriptions file is found to hold none.
void AreaPages::readKeptFolder(const AreaWork& area, bool anyFile,
                               std::promise<KeptDescriptions::Folder*>& read) {
    KeptDescriptions::Folder* kept = nullptr;
    try {
        kept = &setup_.descriptions->folder(area.filesFolder, area.number);
    } catch (...) {
        read.set_exception(std::current_exception());
        return;
    }
    read.set_value(kept);
    if (kept->holdsNone() && anyFile) {
        // Its failure is asked for again after the reading, on the area's own thread,
        // where one that throws fails the page as it always did.
        try {
            static_cast<void>(archiveReaderLoaded());
        } catch (...) {
        }
    }
}

// What the reading ahead read is kept in one step; where it read a file, whether the
// library was there to read it with.
Status AreaPages::keepReadings(KeptDescriptions::Folder& kept,
                               const std::vector<const AreaFile*>& wanted,
                               std::vector<KeptDescriptions::Folder::Reading>& readings) {
    FolderDescriptions read;
    bool opened = false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        opened = opened || readings[i].opened;
        if (readings[i].toKeep) {
            read.emplace(wanted[i]->diskName, std::move(*readings[i].toKeep));
        }
    }
    kept.keepRead(std::move(read));
    return opened ? archiveReaderLoaded() : Status::ok();
}

int AreaPages::writeEntries(const AreaWork& area, LineSource& list, PageWriter& page,
                            const AreaListing& listing, AreaPage& reader) {
    // An entry sink hears the entries in order, from one thread.
    if (listing.entrySink != nullptr || !isLargeList(area.list)) {
        return reader.writeAreaEntries(list, page, listing);
    }
    size_t helpers = spareThreads_.load();
    while (helpers >= LeastChunkHelpers &&
           !spareThreads_.compare_exchange_weak(helpers,
                                                helpers - std::min(helpers, MostChunkHelpers))) {
    }
    helpers = std::min(helpers, MostChunkHelpers);
    if (helpers < LeastChunkHelpers) {
        return reader.writeAreaEntries(list, page, listing);
    }
    struct GiveBack {
        std::atomic<size_t>& spare;
        size_t count;
        ~GiveBack() { spare += count; }
    } giveBack{spareThreads_, helpers};
    return writeEntriesInChunks(reader, list, page, listing, helpers);
}

std::u32string AreaPages::nameBefore(size_t index) {
    for (size_t before = index; before-- > 0;) {
        if (queue_.isFinished(before)) {
            if (const std::optional<std::u32string>& name = queue_.waitFinished(before).nameAfter) {
                return *name;
            }
            continue;
        }
        // An area whose page was not created never read its list.
        if (!queue_.waitPageCreated(before)) {
            continue;
        }
        const AreaWork& area = areas_[before];
        const ListKind kind = listKind(area.list);
        if (kind == ListKind::Other) {
            if (const std::optional<std::u32string>& name = queue_.waitFinished(before).nameAfter) {
                return *name;
            }
            continue;
        }
        AreaListing listing = listingOf(area);
        LineSource list;
        if (kind == ListKind::Missing || !openList(list, area.list, listing.reading).isOk()) {
            continue;
        }
        // Only an entry left out for want of its file, or a file no entry names, changes
        // the name.
        AreaFiles files;
        if (listing.reading.missing == MissingFile::Hide ||
            listing.reading.unlisted == UnlistedFiles::Show) {
            if (!AreaFiles::read(area.filesFolder, false, files).isOk()) {
                // Gone since that area read it: what it wrote tells.
                if (const std::optional<std::u32string>& name =
                        queue_.waitFinished(before).nameAfter) {
                    return *name;
                }
                continue;
            }
            listing.files = &files;
        }
        if (std::optional<std::u32string> name = ListEntries().findLastEntryName(list, listing)) {
            return std::move(*name);
        }
    }
    return {};
}

AreaListing AreaPages::listingOf(const AreaWork& area) const {
    AreaListing listing = setup_.listing;
    listing.format = area.format;
    listing.virtualPath = area.record.virtualPath;
    listing.reading = area.reading;
    listing.list = area.list;
    return listing;
}

}  // namespace kolvane
