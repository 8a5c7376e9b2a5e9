/*
 * Carries one generation run from its checks to its closing messages. run() checks the setup,
 * locks the web root, plans the areas and marks those whose pages can stay; then it writes area
 * pages, index page and site files, removes gone pages and keeps descriptions and record for the
 * next run. RunPlan carries what the steps share, RunOutcome gathers counts and failures. A failed
 * page does not stop the run: its failure is added to the outcome and told at the end. The order
 * of the steps matters, since later ones use what earlier ones gathered.
 */
#include "core/run/GenerationRun.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "core/base/FolderHold.h"
#include "core/base/JoinedPath.h"

#include "core/lists/ListFormat.h"
#include "core/run/AreaPages.h"
#include "core/run/BrowserStart.h"
#include "core/run/GonePages.h"
#include "core/run/Messages.h"
#include "core/run/SiteFileRanges.h"
#include "core/settings/AppFolder.h"
#include "core/settings/AreaBase.h"
#include "core/settings/AreaBaseReader.h"
#include "core/settings/PagePath.h"
#include "core/settings/StoredPath.h"
#include "core/site/AreaPage.h"
#include "core/site/IndexPage.h"
#include "core/site/KeptParts.h"
#include "core/site/PageFrame.h"
#include "core/site/SiteFileNames.h"
#include "core/text/LineSource.h"
#include "core/writing/PageFile.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

GenerationRun::GenerationRun(OperatorInterface& operatorInterface, RunSetup setup)
    : operator_(operatorInterface), setup_(std::move(setup)) {}

namespace {

// What every area's listing shares before its own record fills it.
AreaListing listingOf(bool separateArchives, char32_t decimalMark) {
    AreaListing listing;
    listing.separateArchives = separateArchives;
    listing.decimalMark = decimalMark;
    return listing;
}

// Each area takes the size its page had after the last run, for the room its new file
// sets aside.
void takePageSizes(const RunRecord& last, std::vector<AreaWork>& areas) {
    for (AreaWork& area : areas) {
        // Found by the page's path as text; an area whose page the record does not name keeps the
        // size it has.
        if (const auto recorded = last.pages.find(area.page.string());
            recorded != last.pages.end()) {
            area.sizeBefore = recorded->second.onDisk.size;
        }
    }
}

}  // namespace

RunOutcome GenerationRun::run(const PageOptions& options, const ProgramSettings& settings) {
    // gacfg.dat is read more than once: no area command may change it meanwhile.
    FolderHold appFolderHold;
    appFolderHold.hold(setup_.appFolder);
    RunOutcome outcome;
    const std::filesystem::path webRoot = webRootFolder(settings.webRoot, setup_.appFolder);
    ListsFile readings;
    // On false the outcome already says how the run ended, and the operator has been told.
    if (!readyToWrite(options, settings, webRoot, readings, outcome)) {
        return outcome;
    }
    // The readings move into the plan, so from here on only plan.readings may be used. The extras
    // stay null until beginExtras() makes them.
    RunPlan plan{makePageFrame(options, settings),
                 setup_.appFolder / AreaBaseFileName,
                 webRoot,
                 listingOf(options.separateArchives, setup_.decimalMark),
                 nullptr,
                 std::move(readings)};
    outcome.indexPage = webRoot / IndexPageFileName;
    // Two runs into one web root would leave a site of pages of both, and the one
    // would take the other's temporary files for leftovers.
    FolderLock lock;
    if (!lockWebRoot(webRoot, lock, outcome)) {
        return outcome;
    }
    std::vector<AreaWork> areas =
        planAreas(plan.areaBaseFile, plan.webRoot, setup_.appFolder, plan.readings);
    // Under the lock, so that another run's temporary files are not taken while it still writes
    // them.
    removeLeftovers(plan, areas);
    const CalendarDate today = setup_.today.value_or(localToday());
    // Read for a full run too: the pages it names that no area writes any more go.
    RunRecord last = readRunRecord(setup_.appFolder / RunRecordFileName, setup_.appFolder);
    // A copy of its own: `last` is emptied on a full run and moved from below, while the gone
    // pages and the new record are compared with what the file really held.
    const RunRecord lastRead = last;
    // Before a full run empties `last`, so its pages get their sizes as well.
    takePageSizes(lastRead, areas);
    if (setup_.full) {
        last = RunRecord{};
    }
    // Takes only the site files' part out of `last`; the rest moves on in the next statement, so
    // the two cannot change places.
    SiteFileRanges siteFiles(std::move(last.siteFiles));
    UnchangedPages unchanged(std::move(last),
                             RunInputs{&plan.frame, options.separateArchives, setup_.decimalMark,
                                       setup_.extras, today, nullptr, DigestValue{}});
    unchanged.markAreas(areas, jobCount());
    // Only now: files.json and the search index are begun here, and what this process
    // writes is no leftover.
    const std::filesystem::path keptFolder = keptPartsFolder(areas);
    beginExtras(plan, settings, today, areas, siteFiles, keptFolder);
    KeptDescriptions descriptions(setup_.appFolder / KeptPartsFolderName, setup_.appFolder,
                                  !setup_.full);
    writeAreaPages(plan, areas, unchanged, descriptions, outcome);
    if (options.createIndex) {
        writeIndex(plan, unchanged, outcome);
    }
    writeSiteFiles(plan, outcome);
    removeGonePages(plan, areas, lastRead.pages, outcome);
    keepDescriptions(areas, descriptions, outcome);
    // After the index page, the site files and the descriptions, since the record takes in whether
    // the index was written and which files the extras made.
    writeRecord(plan, areas, unchanged, lastRead, outcome);
    // The old pages, exchanged for the new ones, are gone before the run reports.
    setup_.fileSystem->finish();
    // Let go before finish(), which asks the operator about the preview: another run need not wait
    // for the answer.
    lock.release();
    finish(options, settings, plan, outcome);
    return outcome;
}

void GenerationRun::beginExtras(RunPlan& plan, const ProgramSettings& settings, CalendarDate today,
                                const std::vector<AreaWork>& areas, SiteFileRanges& siteFiles,
                                const std::filesystem::path& keptFolder) const {
    // A copy for the lambda to capture by value, so that the extras hold no reference into the
    // plan.
    const std::filesystem::path webRoot = plan.webRoot;
    // Made even when no extra is chosen: writeIndex(), writeSiteFiles() and writeRecord() use the
    // pointer without a check. Only the look at the files from before is spared then.
    plan.extras = std::make_shared<SiteExtrasRun>(
        setup_.extras, today, settings,
        [webRoot](const char* fileName) { return webRoot / fileName; }, *setup_.fileSystem,
        setup_.extras.any() ? siteFiles.open(webRoot, areas, keptFolder, today)
                            : SiteExtrasRun::FilesBefore{});
    // An empty folder tells keepParts() to do nothing, even where keptFolder is there for the
    // descriptions alone.
    keepParts(plan, areas, setup_.extras.any() ? keptFolder : std::filesystem::path());
}

// Refusals come first and the web root is made last, so a run that is refused or declined leaves
// no new folder behind. Each way to false sets outcome.end, the missing web root's inside
// webRootMissing().
bool GenerationRun::readyToWrite(const PageOptions& options, const ProgramSettings& settings,
                                 const std::filesystem::path& webRoot, ListsFile& readings,
                                 RunOutcome& outcome) {
    if (Status setUp = setupCheck(setup_.appFolder, settings); !setUp.isOk()) {
        operator_.showMessage(setupFirstMessage());
        outcome.end = RunOutcome::End::SetupMissing;
        outcome.setupProblem = std::move(setUp);
        return false;
    }
    if (isFileSystemRoot(webRoot)) {
        operator_.showMessage(webRootIsFileSystemRootMessage(webRoot));
        outcome.end = RunOutcome::End::WebRootRefused;
        return false;
    }
    if (webRootMissing(webRoot, outcome)) {
        return false;
    }
    // Read before the windows change and the questions come, so faulty readings end the run early.
    // On success the caller's `readings` are filled for the plan.
    if (const Status read = readListsFile(setup_.appFolder / ListReadingsFileName, readings);
        !read.isOk()) {
        operator_.showMessage(listReadingsInvalidMessage(read));
        outcome.end = RunOutcome::End::ReadingsInvalid;
        return false;
    }
    operator_.hidePageConfiguration();
    operator_.showCreditsPanel();

    // Asked only where no index page is wanted. Yes goes on without one; any other answer ends the
    // run before a page is written.
    if (!options.createIndex && operator_.showMessage(noIndexQuestion()) != MessageAnswer::Yes) {
        operator_.showMessage(filesReadyMessage());
        outcome.end = RunOutcome::End::IndexDeclined;
        return false;
    }
    operator_.showMessage(takesTimeMessage());
    createWebRoot(webRoot);
    return true;
}

namespace {

std::filesystem::file_type typeOf(const std::filesystem::path& path) {
    std::error_code error;
    // The link itself is looked at, not its target, so a link that leads nowhere still counts as
    // present. An error other than a missing path does not give not_found.
    return std::filesystem::symlink_status(path, error).type();
}

}  // namespace

bool GenerationRun::webRootMissing(const std::filesystem::path& webRoot, RunOutcome& outcome) {
    // Missing means that neither the folder nor its parent is there. With /srv present and
    // /srv/www absent the run goes on and createWebRoot() makes the folder; with both absent it is
    // refused, so that a mistyped path does not grow a tree of folders.
    if (typeOf(webRoot) != std::filesystem::file_type::not_found ||
        typeOf(webRoot.parent_path()) != std::filesystem::file_type::not_found) {
        return false;
    }
    operator_.showMessage(webRootParentMissingMessage(webRoot));
    outcome.end = RunOutcome::End::WebRootMissing;
    return true;
}

// A web root that cannot be made fails every page with the system's reason.
void GenerationRun::createWebRoot(const std::filesystem::path& webRoot) {
    std::error_code error;
    // Makes the last step of the path only. create_directory() returns true just when it made the
    // folder, so the message is not shown for one that was there or could not be made.
    if (typeOf(webRoot) == std::filesystem::file_type::not_found &&
        std::filesystem::is_directory(webRoot.parent_path(), error) &&
        std::filesystem::create_directory(webRoot, error)) {
        operator_.showMessage(webRootCreatedMessage(webRoot));
    }
}

// True means that the run may go on, not that the lock is held.
bool GenerationRun::lockWebRoot(const std::filesystem::path& webRoot, FolderLock& lock,
                                RunOutcome& outcome) {
    // A web root that cannot be opened has nothing to lock; its pages fail on their own.
    if (lock.tryLock(webRoot) != FolderLock::Outcome::Busy) {
        return true;
    }
    // A run that may not wait ends here; otherwise the message goes out first, because wait() can
    // block for as long as the other run takes.
    if (!setup_.waitForOtherRun) {
        operator_.showMessage(webRootLockedMessage(webRoot));
        outcome.end = RunOutcome::End::WebRootLocked;
        return false;
    }
    operator_.showMessage(webRootLockedWaitingMessage(webRoot));
    if (!lock.wait()) {
        lock.release();  // a failed wait: write as without a lock
    }
    return true;
}

// Gathers the names of the pages to be written by their folder, then makes one call for each
// folder. Index page and site files go in whether or not this run writes them.
void GenerationRun::removeLeftovers(const RunPlan& plan, const std::vector<AreaWork>& areas) const {
    // By the folder's text, split off at the last separator as parent_path() would,
    // without a path of steps made for each page.
    std::map<std::string, std::set<std::string>, std::less<>> pagesByFolder;
    const auto add = [&pagesByFolder](const std::filesystem::path& page) {
        const auto [folder, name] = splitPath(page.native());
        // Looked up by the view first: a string for the folder is made once for each folder, not
        // for each page. The map's std::less<> is what allows that.
        auto found = pagesByFolder.find(folder);
        if (found == pagesByFolder.end()) {
            found = pagesByFolder.try_emplace(std::string(folder)).first;
        }
        found->second.emplace(name);
    };
    add(plan.webRoot / IndexPageFileName);
    for (const char* siteFile : SiteFileNames) {
        add(plan.webRoot / siteFile);
    }
    for (const AreaWork& area : areas) {
        // Only the folders of pages the run will write.
        if (!area.refused && area.page.has_filename()) {
            add(area.page);
        }
    }
    for (const auto& [folder, names] : pagesByFolder) {
        setup_.fileSystem->removeLeftovers(folder, names);
    }
}

// The areas' parts of the site's files and the archives' descriptions are kept in the
// app folder, where the web server does not offer them.
std::filesystem::path GenerationRun::keptPartsFolder(const std::vector<AreaWork>& areas) const {
    const bool archives = std::any_of(areas.begin(), areas.end(), [](const AreaWork& area) {
        return area.reading.descriptions == DescriptionSource::Archive;
    });
    if (!setup_.extras.any() && !archives) {
        return {};  // nothing to keep
    }
    const std::filesystem::path folder = setup_.appFolder / KeptPartsFolderName;
    // The result is not looked at: create_directory() also returns false for a folder that exists.
    // is_directory() below decides whether there is a place to keep anything.
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        return {};  // none kept: the next run reads the lists and the archives
    }
    return folder;
}

void GenerationRun::keepParts(const RunPlan& plan, const std::vector<AreaWork>& areas,
                              const std::filesystem::path& folder) const {
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    std::set<std::string> names;
    for (const AreaWork& area : areas) {
        // The current areas' file names, so that leftovers are looked for under these names alone.
        names.insert(keptPartsFile(folder, area.number).filename().string());
    }
    setup_.fileSystem->removeLeftovers(folder, names);
    // Those of areas since removed from the end of the area base would never fit again.
    for (int number = static_cast<int>(areas.size()) + 1;
         std::filesystem::remove(keptPartsFile(folder, number), error);) {
        ++number;
    }
    plan.extras->keepPartsIn(folder);
}

// The first pass goes over all areas. takeResults() then compares what was written with what the
// marks assumed, and as long as it asks for it another pass follows. `written` holds the latest
// state of each area at its number less one, so area numbers must run from 1 without a gap.
void GenerationRun::writeAreaPages(const RunPlan& plan, std::vector<AreaWork>& areas,
                                   UnchangedPages& unchanged, KeptDescriptions& descriptions,
                                   RunOutcome& outcome) {
    std::vector<AreaWritten> written(areas.size());
    const auto note = [&written](const AreaWork& area, const AreaResult& result) {
        AreaWritten& noted = written[static_cast<size_t>(area.number - 1)];
        // Worked out before `noted` is replaced: once an area has been counted as other than
        // unchanged, it stays so through later passes.
        const bool counted = noted.counted || !result.unchanged;
        noted = AreaWritten{!result.failure, result.nameAfter, result.unchanged,
                            counted,         result.inputs,    result.listRead};
    };
    writeAreaPass(plan, areas, descriptions, unchanged.seenFolders(),
                  [&](const AreaWork& area, const AreaResult& result) {
                      note(area, result);
                      takeAreaResult(area, result, outcome);
                  });
    while (unchanged.takeResults(areas, written)) {
        writeAreaPass(plan, areas, descriptions, unchanged.seenFolders(),
                      [&](const AreaWork& area, const AreaResult& result) {
                          if (result.unchanged) {
                              // As this run left it, written or failed.
                              written[static_cast<size_t>(area.number - 1)].unchanged = true;
                              return;
                          }
                          // Told once: a page left unchanged before is told as written now; one
                          // written before is told again only where it fails this time.
                          const size_t at = static_cast<size_t>(area.number - 1);
                          if (written[at].counted) {
                              if (result.failure) {
                                  --outcome.pagesWritten;
                                  outcome.failures.push_back(*result.failure);
                              }
                          } else {
                              // The area was counted as unchanged before, so that count is taken
                              // back and takeAreaResult() counts it anew: 5 unchanged and 2
                              // written become 4 and 3, or 4 and 2 with one failure more.
                              --outcome.pagesUnchanged;
                              takeAreaResult(area, result, outcome);
                          }
                          // Last, because note() sets `counted`, which the choice above still
                          // needs as the earlier pass left it.
                          note(area, result);
                      });
    }
}

size_t GenerationRun::jobCount() const {
    // hardware_concurrency() may return 0 where the number is not known; one job is the least.
    return setup_.jobs > 0 ? static_cast<size_t>(setup_.jobs)
                           : std::max(1u, std::thread::hardware_concurrency());
}

void GenerationRun::writeAreaPass(const RunPlan& plan, const std::vector<AreaWork>& areas,
                                  KeptDescriptions& descriptions, SeenFolders& seenFolders,
                                  const AreaPages::TakeResult& take) {
    // The setup holds plain pointers to the plan, the descriptions and the seen folders. The
    // AreaPages object lives only for the one statement below, so all of them outlast it.
    AreaPagesSetup pagesSetup;
    pagesSetup.frame = &plan.frame;
    pagesSetup.listing = plan.listing;
    pagesSetup.extras = plan.extras.get();
    pagesSetup.fileSystem = setup_.fileSystem;
    pagesSetup.descriptions = &descriptions;
    pagesSetup.seenFolders = &seenFolders;
    pagesSetup.jobs = jobCount();
    AreaPages(areas, pagesSetup).write(take, [this](size_t finished, size_t all) {
        operator_.areasFinished(static_cast<int>(finished), static_cast<int>(all));
    });
}

// Everything the operator sees of an area, in area order.
void GenerationRun::takeAreaResult(const AreaWork& area, const AreaResult& result,
                                   RunOutcome& outcome) {
    // An area takes one of three ways: failed, unchanged or written. Only a written page is
    // reported to the operator at once; failures and the count of unchanged pages are told in
    // finish().
    if (result.failure) {
        outcome.failures.push_back(*result.failure);
        return;
    }
    if (result.unchanged) {
        ++outcome.pagesUnchanged;
        outcome.areasFromKeptParts += result.partsKept ? 1 : 0;
        return;
    }
    ++outcome.pagesWritten;
    operator_.pageWritten(WrittenPage{area.number, area.record.name, result.entryCount, area.page});
}

void GenerationRun::writeIndex(const RunPlan& plan, UnchangedPages& unchanged,
                               RunOutcome& outcome) {
    // An index page left as it is counts as written in the outcome, so that the record keeps it
    // and finish() still offers the preview.
    if (unchanged.indexUnchanged(plan.webRoot / IndexPageFileName, plan.areaBaseFile)) {
        outcome.indexWritten = true;
        ++outcome.pagesUnchanged;
        return;
    }
    // Comes after the area pages, and uses the extras that their writing was given too. A page
    // written here is not added to pagesWritten, which counts area pages.
    Status written = writeIndexPage(plan.webRoot / IndexPageFileName, plan.frame, plan.areaBaseFile,
                                    *setup_.fileSystem, plan.extras->indexExtras());
    outcome.indexWritten = written.isOk();
    if (!written.isOk()) {
        outcome.failures.push_back(std::move(written));
    }
}

void GenerationRun::keepDescriptions(const std::vector<AreaWork>& areas,
                                     KeptDescriptions& descriptions, RunOutcome& outcome) {
    std::vector<KeptDescriptions::AreaFolder> folders;
    for (const AreaWork& area : areas) {
        // Areas that do not take their descriptions from archives have nothing to keep.
        if (area.reading.descriptions == DescriptionSource::Archive) {
            folders.push_back({area.number, area.filesFolder});
        }
    }
    std::vector<Status> failures = descriptions.keep(*setup_.fileSystem, folders);
    outcome.failures.insert(outcome.failures.end(), std::make_move_iterator(failures.begin()),
                            std::make_move_iterator(failures.end()));
}

void GenerationRun::writeRecord(const RunPlan& plan, const std::vector<AreaWork>& areas,
                                const UnchangedPages& unchanged, const RunRecord& lastRead,
                                RunOutcome& outcome) {
    RunRecord record = unchanged.record(areas, outcome.indexWritten);
    record.siteFiles = SiteFileRanges::record(plan.webRoot, plan.extras->filesMade(), areas);
    // The file read whole at the start holds this very record: its text would be the same.
    if (!lastRead.pages.empty() && record == lastRead) {
        return;
    }
    Status written = writeRunRecord(*setup_.fileSystem, setup_.appFolder / RunRecordFileName,
                                    setup_.appFolder, record);
    if (!written.isOk()) {
        outcome.failures.push_back(std::move(written));
    }
}

// The index page and the site's files are never taken for gone: a run that writes no
// index page or no longer a site extra leaves the one there as it is.
void GenerationRun::removeGonePages(const RunPlan& plan, const std::vector<AreaWork>& areas,
                                    const std::map<std::string, PageRecord>& last,
                                    RunOutcome& outcome) {
    std::vector<std::filesystem::path> siteFiles = {plan.webRoot / IndexPageFileName};
    for (const char* siteFile : SiteFileNames) {
        siteFiles.push_back(plan.webRoot / siteFile);
    }
    // Pointers are taken only now that siteFiles is complete: a push_back() after this could move
    // its elements and leave them dangling.
    std::vector<const std::filesystem::path*> written;
    for (const std::filesystem::path& file : siteFiles) {
        written.push_back(&file);
    }
    for (const AreaWork& area : areas) {
        // Every area that has a page counts, also where this run failed to write it or left it
        // unchanged, so that its old page is not removed as gone.
        if (!area.page.empty()) {
            written.push_back(&area.page);
        }
    }
    // The namespace is needed: the member function of the same name hides the free one.
    GonePages gone = kolvane::removeGonePages(last, written, plan.webRoot);
    outcome.pagesRemoved = gone.removed;
    outcome.pagesLeft = std::move(gone.left);
    outcome.failures.insert(outcome.failures.end(), std::make_move_iterator(gone.failures.begin()),
                            std::make_move_iterator(gone.failures.end()));
}

void GenerationRun::writeSiteFiles(const RunPlan& plan, RunOutcome& outcome) {
    // Marks where the site files' own failures begin, so that the pages' failures before it are
    // not searched.
    const size_t failedBefore = outcome.failures.size();
    plan.extras->writeFiles(plan.frame, outcome.failures);
    for (const std::filesystem::path& file : plan.extras->files()) {
        // Every failure is told of the file's path.
        if (std::none_of(
                outcome.failures.begin() + static_cast<long>(failedBefore), outcome.failures.end(),
                [&file](const Status& failure) { return failure.what() == file.string(); })) {
            outcome.siteFiles.push_back(file);
        }
    }
}

void GenerationRun::finish(const PageOptions& options, const ProgramSettings& settings,
                           const RunPlan& plan, const RunOutcome& outcome) {
    if (!outcome.failures.empty()) {
        operator_.showMessage(pagesFailedMessage(outcome.failures));
    }
    if (outcome.pagesUnchanged > 0) {
        operator_.showMessage(pagesUnchangedMessage(outcome.pagesUnchanged));
    }
    if (outcome.pagesRemoved > 0) {
        operator_.showMessage(pagesRemovedMessage(outcome.pagesRemoved));
    }
    if (!outcome.pagesLeft.empty()) {
        operator_.showMessage(gonePagesLeftMessage(outcome.pagesLeft));
    }
    if (!options.createIndex) {
        // Files are called ready only when nothing failed, a record or descriptions that could not
        // be kept included.
        if (outcome.failures.empty()) {
            operator_.showMessage(filesReadyMessage());
        }
        return;
    }
    if (outcome.indexWritten && operator_.showMessage(previewQuestion()) == MessageAnswer::Yes) {
        preview(plan.webRoot / IndexPageFileName, settings);
    }
}

void GenerationRun::preview(const std::filesystem::path& indexPage,
                            const ProgramSettings& settings) {
    std::error_code ignored;  // without a current folder the path stays as it is
    std::filesystem::path argument = std::filesystem::absolute(indexPage, ignored);
    // absolute() gives an empty path when it fails; the browser is then handed the path as it was
    // set.
    if (argument.empty()) {
        argument = indexPage;
    }
    openInBrowser(operator_, settings.browserPath, argument.string());
}

}  // namespace kolvane
