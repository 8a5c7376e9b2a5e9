/*
 * Gathers what each area adds to the site's extra files while the areas are processed, and
 * completes those files at the end of the run. An area enters through areaPage(), whose
 * AreaPageExtras collects its entries until it is destroyed, or through takeKeptArea(), which
 * replays stored parts. Both start with beginArea() and end with finishArea(), which passes the
 * area's parts on to be written in area order. writeFiles() closes the shared files and writes the
 * new files page, the feed and the script; filesMade() then reports the result. Areas may run on
 * several threads, but these last steps read `areas_` without the lock and need the areas done.
 */
#include "core/site/SiteExtrasRun.h"

#include <future>
#include <iterator>
#include <utility>

#include "core/site/FilesJson.h"
#include "core/site/KeptParts.h"
#include "core/site/NewFilesFeed.h"
#include "core/site/NewFilesPage.h"
#include "core/site/SearchIndex.h"
#include "core/site/SiteFileNames.h"
#include "core/writing/PageFile.h"

namespace kolvane {

namespace {

// What the parts of a site file that wait for their turn may keep in memory: about
// the parts of the areas the threads of a run are at, so that most parts are written
// once, and not into a scratch file first.
constexpr size_t PartsInMemory = 8 * 1024 * 1024;

}  // namespace

std::string areaTotalsLine(const AreaTotals& totals) {
    return "<center>" + totalsText(totals) + "</center>";
}

// A null `area` stands for a run without extras; the other methods then do nothing or pass their
// input through.
AreaPageExtras::AreaPageExtras(SiteExtrasRun& run, AreaSiteParts* area) : run_(run), area_(area) {}

// Ends the area even when its page failed or was abandoned: the parts of later areas wait for this
// number, and closing the file reports a failure if it never finishes.
AreaPageExtras::~AreaPageExtras() {
    // The builder is still there only if endEntries() was not reached, and `whole_` is false then.
    if (partsBuilder_) {
        partsBuilder_->end();
    }
    if (area_ != nullptr) {
        // Parts of a list not read to its end are not the area's.
        if (whole_) {
            area_->partsWhole = true;
            run_.keepArea(*area_);
        }
        area_->kept.reset();
        run_.finishArea(*area_);
    }
}

// For an area begun with `keyedLater`: the key has to arrive before this object is destroyed, as
// keepArea() stores nothing without one.
void AreaPageExtras::keyParts(const std::optional<DigestValue>& key) {
    if (area_ != nullptr) {
        area_->keptKey = key;
    }
}

bool AreaPageExtras::totalsWanted() const {
    return area_ != nullptr && run_.extras().totals;
}

// `totals` is null when the entries were not counted beforehand; the page then gets no totals line
// here.
void AreaPageExtras::beginEntries(PageWriter& page, const AreaTotals* totals) {
    if (area_ == nullptr) {
        return;
    }
    if (totals != nullptr) {
        page.markupLine(areaTotalsLine(*totals));
    }
    const SiteExtras& extras = run_.extras();
    // The totals alone were counted before the entries: nothing is left to gather.
    if (totals != nullptr && !extras.newFilesDays && !extras.feed && !extras.search) {
        area_->listRead = true;
        area_->totals = *totals;
        counted_ = true;
        return;
    }
    // From here on entrySink() returns the builder; in the case above it stays null and no entry
    // is gathered.
    partsBuilder_.emplace(extras, run_.today(), *area_);
}

void AreaPageExtras::totalsAgain(PageWriter& page, const AreaTotals& totals) {
    page.markupLine(areaTotalsLine(totals));
    // `counted_` is set only where `area_` exists, so the pointer needs no test of its own. Totals
    // not taken over in beginEntries() are left as they are.
    if (counted_) {
        area_->totals = totals;
    }
}

EntrySink* AreaPageExtras::entrySink() {
    return partsBuilder_ ? &*partsBuilder_ : nullptr;
}

void AreaPageExtras::endEntries() {
    if (counted_) {
        whole_ = true;
    }
    if (!partsBuilder_) {
        return;
    }
    partsBuilder_->finish();
    // Removed once finished, so that the destructor does not end it a second time.
    partsBuilder_.reset();
    whole_ = true;
}

Status AreaPageExtras::pageFailure(const Status& failure) const {
    if (area_ == nullptr) {
        return failure;
    }
    // The answer depends on endEntries() having run: before it, the area counts as left out.
    if (!whole_) {
        return failure.noted(" (the site extras leave its area out)");
    }
    const long long files = area_->totals.files;
    return failure.noted(" (the site extras hold all " + std::to_string(files) +
                         (files == 1 ? " entry" : " entries") + " of its area)");
}

void SiteExtrasRun::PartsFile::open(FileSystem& fileSystem, std::string_view head,
                                    std::string_view end,
                                    const std::filesystem::path& scratchFolder) {
    // The digest covers the text around the parts. If it matches that of the last file and every
    // area can be taken from there, the file is kept and no new one is created.
    made.frame = Digest().add(head).add(end).value();
    if (before.fd >= 0 && before.everyArea && before.frame == made.frame) {
        made.leftAsItWas = true;
        made.placed = before.ranges;
        return;
    }
    status = createPage(fileSystem, path, file);
    if (status.isOk()) {
        // Parts start behind the head, so one of 120 bytes puts the first part at offset 120. The
        // head is written straight to the file before any part can be.
        parts = std::make_unique<OrderedParts>(*file, scratchFolder, PartsInMemory, head.size());
        status = file->append(head);
    }
}

bool SiteExtrasRun::PartsFile::beginCopied(int areaNumber) {
    const auto range = before.ranges.find(areaNumber);
    // `parts` is null when the old file is kept or the new one could not be created; there is
    // nothing to copy into then.
    if (!parts || before.fd < 0 || range == before.ranges.end()) {
        return false;
    }
    // Only the range is noted here and the bytes are read when the part is due, so the old file
    // must stay open until close().
    parts->beginCopied(areaNumber, before.fd, range->second.offset, range->second.size);
    return true;
}

void SiteExtrasRun::PartsFile::releaseOld(FileSystem& fileSystem) {
    if (before.fd >= 0) {
        fileSystem.closeLater(before.fd);
        // Marks the file as handed over, which makes a second call, such as the one from the
        // destructor, do nothing.
        before.fd = -1;
    }
}

void SiteExtrasRun::PartsFile::close(std::string_view end, std::vector<Status>& failures) {
    if (made.leftAsItWas) {
        return;
    }
    // A file that could not be created or given its head is reported here, once, and not for each
    // area.
    if (!status.isOk()) {
        failures.push_back(status);
        return;
    }
    const Status written = parts->close(end);
    if (Status finished = finishPage(path, written, *file); !finished.isOk()) {
        failures.push_back(std::move(finished));
        return;
    }
    // Set only after finishPage() succeeded; filesMade() leaves the file out otherwise. The local
    // `written` hides the member, hence `this`.
    this->written = true;
    made.placed = parts->placed();
}

// Opens the chosen shared files at once, as beginArea() needs to know for each whether it is kept,
// newly made or failed. Without the new files extra the list of newest files has capacity 0 and
// holds nothing.
SiteExtrasRun::SiteExtrasRun(SiteExtras extras, CalendarDate today, const ProgramSettings& settings,
                             PathOf pathOf, FileSystem& fileSystem, const FilesBefore& before)
    : extras_(extras),
      today_(today),
      facts_{settings.siteName, settings.siteUrl, settings.webmasterEmail, today,
             extras.newFilesDays.value_or(0)},
      // The feed's entries are the first of the page's.
      newestFiles_(extras.newFilesDays ? NewFilesPageLimit : 0),
      pathOf_(std::move(pathOf)),
      fileSystem_(fileSystem) {
    const auto beforeOf = [&before](const char* name) {
        const auto found = before.find(name);
        // A file with no record from the last run gets the default value, and open() then creates
        // it anew unless that default already describes a complete file.
        return found == before.end() ? SiteFileBefore{} : found->second;
    };
    // The old file of an extra not chosen is of no use.
    for (const auto& [name, file] : before) {
        const bool chosen = (name == FilesJsonFileName && extras_.feed) ||
                            (name == SearchIndexFileName && extras_.search);
        if (!chosen && file.fd >= 0) {
            fileSystem_.closeLater(file.fd);
        }
    }
    if (extras_.feed) {
        filesJson_.path = pathOf_(FilesJsonFileName);
        filesJson_.before = beforeOf(FilesJsonFileName);
        filesJson_.open(fileSystem_, filesJsonHead(facts_), FilesJsonEnd,
                        filesJson_.path.parent_path());
    }
    if (extras_.search) {
        searchIndex_.path = pathOf_(SearchIndexFileName);
        searchIndex_.before = beforeOf(SearchIndexFileName);
        searchIndex_.open(fileSystem_, SearchIndexHead, "", searchIndex_.path.parent_path());
    }
}

// Covers runs that end without writeFiles(); files released there are skipped.
SiteExtrasRun::~SiteExtrasRun() {
    filesJson_.releaseOld(fileSystem_);
    searchIndex_.releaseOld(fileSystem_);
}

AreaPageExtras SiteExtrasRun::areaPage(int areaNumber, const AreaRecord& record,
                                       const std::optional<DigestValue>& partsKey,
                                       bool keyedLater) {
    if (!extras_.any()) {
        // Returned as a temporary and so built in the caller's own object without a copy. The
        // destructor finishes the area, so it must run once per area.
        return AreaPageExtras(*this, nullptr);
    }
    AreaSiteParts& area = beginArea(areaNumber, record);
    // Parts copied from the last run's file are those its kept parts hold already.
    if ((partsKey || keyedLater) && !keptFolder_.empty() && !copiedAnywhere(areaNumber)) {
        // The writer may start before the key is known: `partsKey` is empty with `keyedLater`, and
        // keyParts() fills it in.
        area.kept = std::make_shared<KeptPartsWriter>(
            fileSystem_, keptPartsFile(keptFolder_, areaNumber), today_);
        area.keptKey = partsKey;
    }
    return AreaPageExtras(*this, &area);
}

// No value means that nothing was begun and the caller can still go through areaPage(). A status
// means the area has been begun and finished here, even if reading failed.
std::optional<Status> SiteExtrasRun::takeKeptArea(int areaNumber, const AreaRecord& record,
                                                  const DigestValue& partsKey) {
    const std::filesystem::path file = keptPartsFile(keptFolder_, areaNumber);
    if (keptFolder_.empty() || !extras_.any() || !keptPartsFit(file, partsKey, today_)) {
        return std::nullopt;
    }
    AreaSiteParts& area = beginArea(areaNumber, record);
    std::vector<NewFile> batch;
    KeptPartsSink sink;
    // A text no file takes is not read at all.
    if (area.filesJson != nullptr) {
        sink.json = [&area](std::string_view text) {
            area.filesJson->append(*area.filesJsonPart, text);
        };
    }
    if (area.searchIndex != nullptr) {
        sink.search = [&area](std::string_view text) {
            area.searchIndex->append(*area.searchIndexPart, text);
        };
    }
    sink.candidate = [&](NewFile&& candidate) {
        // Stored candidates are tested against today's date and the chosen days again, since what
        // was new when they were stored may not be now.
        if (!extras_.newFilesDays || !isNewFile(candidate.date, today_, *extras_.newFilesDays)) {
            return;
        }
        // Counts every new file, while `newestFiles_` may drop some of them at its limit.
        ++area.newFileCount;
        batch.push_back(std::move(candidate));
        if (batch.size() >= SitePartsBuilder::NewFilesBatch) {
            // Handing files on in batches takes the shared lock once per batch; add() empties the
            // batch for the next ones.
            newestFiles_.add(batch);
        }
    };
    Status read = readKeptParts(file, sink, area);
    // After a failed read the part may hold only some of the area's entries, and filesMade() must
    // not list it as whole on that ground.
    area.partsWhole = read.isOk();
    newestFiles_.add(batch);
    finishArea(area);
    return read;
}

void SiteExtrasRun::keepArea(AreaSiteParts& area) {
    if (area.kept == nullptr || !area.keptKey) {
        return;
    }
    // The commit runs outside the lock so that other areas are not held up. A failure is set aside
    // for writeFiles() and does not stop the area.
    if (Status kept = area.kept->commit(area, *area.keptKey); !kept.isOk()) {
        const std::lock_guard lock(mutex_);
        keptFailures_.push_back(std::move(kept));
    }
}

// Returns a reference used long after the lock is released, so entries of `areas_` have to stay in
// place while other threads add theirs.
AreaSiteParts& SiteExtrasRun::beginArea(int areaNumber, const AreaRecord& record) {
    AreaSiteParts* area = nullptr;
    {
        const std::lock_guard lock(mutex_);
        // A page written once more gathers its entries afresh.
        areas_.erase(areaNumber);
        area = &areas_[areaNumber];
    }
    // Files of an earlier pass over this area would otherwise be listed twice.
    newestFiles_.dropArea(areaNumber);
    area->areaNumber = areaNumber;
    area->name = record.name;
    area->pageLink = pageLink(record.pageFile);
    area->virtualPath = record.virtualPath;
    if (extras_.newFilesDays) {
        area->newestFiles = &newestFiles_;
    }
    // Three outcomes: the part is copied from the old file, a new part is begun, or, with no
    // `parts`, the area gets none. The pointers stay null in the first and the last, which tells
    // the later steps to skip this file.
    if (!filesJson_.beginCopied(areaNumber) && filesJson_.parts) {
        area->filesJson = filesJson_.parts.get();
        // The head is made from the area's fields, so they must be filled in before this point.
        area->filesJsonPart =
            &area->filesJson->begin(areaNumber, filesJsonAreaHead(*area), FilesJsonAreaTail);
    }
    if (!searchIndex_.beginCopied(areaNumber) && searchIndex_.parts) {
        area->searchIndex = searchIndex_.parts.get();
        area->searchIndexPart = &area->searchIndex->begin(areaNumber, searchAreaHead(*area), "");
    }
    return *area;
}

// True if either chosen file has an old part for the area. An old file that is left unchanged
// counts too, as its ranges are still there.
bool SiteExtrasRun::copiedAnywhere(int areaNumber) const {
    const auto copied = [areaNumber](const PartsFile& file) {
        return file.before.fd >= 0 && file.before.ranges.contains(areaNumber);
    };
    return (extras_.feed && copied(filesJson_)) || (extras_.search && copied(searchIndex_));
}

// Both parts are ended before either is written, so another thread can take on one file while this
// one is busy with the other. A copied part has no pointer here; a later writeDue() or the closing
// of the file places it.
void SiteExtrasRun::finishArea(const AreaSiteParts& area) {
    if (area.filesJson != nullptr) {
        area.filesJson->end(*area.filesJsonPart);
    }
    if (area.searchIndex != nullptr) {
        area.searchIndex->end(*area.searchIndexPart);
    }
    // The smaller file first: this thread may then spend a while on the larger one.
    if (area.searchIndex != nullptr) {
        area.searchIndex->writeDue();
    }
    if (area.filesJson != nullptr) {
        area.filesJson->writeDue();
    }
}

IndexExtras SiteExtrasRun::indexExtras() const {
    IndexExtras index;
    if (extras_.totals) {
        for (const auto& [number, area] : areas_) {
            // Numbers run from 1 without gaps, the order of the area base.
            index.totals.resize(static_cast<size_t>(number));
            // An area whose list was not read keeps the default value in its slot: area 3 makes
            // the list three long and fills the last place only if it was read.
            if (area.listRead) {
                index.totals.back() = area.totals;
            }
        }
    }
    index.newFilesDays = extras_.newFilesDays;
    index.feed = extras_.feed;
    index.search = extras_.search;
    return index;
}

void SiteExtrasRun::writeFiles(const PageFrame& frame, std::vector<Status>& failures) {
    // Taken in the order of `areas_`, which the new files page needs to be ascending by number.
    std::vector<const AreaSiteParts*> areas;
    for (const auto& [number, area] : areas_) {
        areas.push_back(&area);
    }
    const std::vector<NewFile> newest = newestFiles_.newestFirst();
    // newfiles.html on a thread of its own while the other files are written; its
    // failure comes first, as it would written first.
    std::future<Status> page;
    if (extras_.newFilesDays) {
        // The thread refers to `areas` and `newest`. Both are declared before `page`, whose
        // destructor waits for the thread, so they outlive it even on an early exit.
        page = std::async(std::launch::async, [&] {
            return writeNewFilesPage(pathOf_(NewFilesPageFileName), frame, facts_, areas, newest,
                                     fileSystem_);
        });
    }
    std::vector<Status> others;
    const auto note = [&](Status written) {
        if (!written.isOk()) {
            others.push_back(std::move(written));
        }
    };
    if (extras_.feed) {
        // Closing copies the parts still waiting, some of them from the old file, so the old file
        // may be released only afterwards.
        filesJson_.close(FilesJsonEnd, others);
        // Freed on the removal threads while the other files are written.
        filesJson_.releaseOld(fileSystem_);
        // The feed lists new files and is written only when both extras are chosen; files.json
        // needs just the first.
        if (extras_.newFilesDays) {
            note(writeNewFilesFeed(pathOf_(NewFilesFeedFileName), facts_, areas, newest,
                                   fileSystem_));
        }
    }
    if (extras_.search) {
        searchIndex_.close("", others);
        searchIndex_.releaseOld(fileSystem_);
        note(writeSearchScript(pathOf_(SearchScriptFileName), fileSystem_));
    }
    // Holds a result only if the page's thread was started; get() waits for it.
    if (page.valid()) {
        if (Status written = page.get(); !written.isOk()) {
            failures.push_back(std::move(written));
        }
    }
    failures.insert(failures.end(), std::make_move_iterator(others.begin()),
                    std::make_move_iterator(others.end()));
    // Failures to store an area's parts come last. They are moved out, so the list is cleared to
    // keep a second call from reporting empty ones.
    failures.insert(failures.end(), std::make_move_iterator(keptFailures_.begin()),
                    std::make_move_iterator(keptFailures_.end()));
    keptFailures_.clear();
}

std::map<std::string, SiteFileMade> SiteExtrasRun::filesMade() const {
    std::map<std::string, SiteFileMade> made;
    const auto add = [&](const char* name, const PartsFile& file) {
        // A file that is neither kept nor completed in this run has no entry in the result.
        if (!file.made.leftAsItWas && !file.written) {
            return;
        }
        SiteFileMade& entry = made[name] = file.made;
        for (const auto& [number, placed] : entry.placed) {
            const auto area = areas_.find(number);
            // An area is whole if its part was in the old file, from which it was copied or kept,
            // or if its entries were read to the end in this run.
            if (file.before.ranges.contains(number) ||
                (area != areas_.end() && area->second.partsWhole)) {
                entry.wholeAreas.insert(number);
            }
        }
    };
    if (extras_.feed) {
        add(FilesJsonFileName, filesJson_);
    }
    if (extras_.search) {
        add(SearchIndexFileName, searchIndex_);
    }
    return made;
}

// Names the files the chosen extras call for, whether or not writing them succeeded. The feed's
// file again needs both extras.
std::vector<std::filesystem::path> SiteExtrasRun::files() const {
    std::vector<std::filesystem::path> files;
    if (extras_.newFilesDays) {
        files.push_back(pathOf_(NewFilesPageFileName));
    }
    if (extras_.feed) {
        files.push_back(pathOf_(FilesJsonFileName));
        if (extras_.newFilesDays) {
            files.push_back(pathOf_(NewFilesFeedFileName));
        }
    }
    if (extras_.search) {
        files.push_back(pathOf_(SearchIndexFileName));
        files.push_back(pathOf_(SearchScriptFileName));
    }
    return files;
}

}  // namespace kolvane
