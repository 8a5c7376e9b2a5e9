#include "core/run/GenerationRun.h"

#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/base/DeferredRemoval.h"
#include "core/base/TemporaryName.h"

#include "core/lists/ListFormat.h"
#include "core/lists/ListReader.h"
#include "core/run/BrowserStart.h"
#include "core/run/Messages.h"
#include "core/settings/AreaBase.h"
#include "core/settings/AreaBaseReader.h"
#include "core/settings/PagePath.h"
#include "core/settings/StoredPath.h"
#include "core/site/IndexPage.h"
#include "core/site/PageFrame.h"
#include "core/text/LineSource.h"
#include "core/writing/PageFile.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

std::filesystem::path GenerationRun::filesFolder(const ListReading& reading,
                                                 const std::filesystem::path& listPath) const {
    if (reading.filesFolder.empty()) {
        return listPath.parent_path();
    }
    return resolveStoredPath(reading.filesFolder, setup_.appFolder);
}

GenerationRun::GenerationRun(OperatorInterface& operatorInterface, RunSetup setup)
    : operator_(operatorInterface), setup_(std::move(setup)) {}

RunOutcome GenerationRun::run(const PageOptions& options, const ProgramSettings& settings) {
    RunOutcome outcome;
    const std::filesystem::path webRoot = webRootFolder(settings.webRoot, setup_.appFolder);
    ListReadings readings;
    if (!readyToWrite(options, webRoot, readings, outcome)) {
        return outcome;
    }
    RunPlan plan{
        makePageFrame(options, settings),
        setup_.appFolder / AreaBaseFileName,
        webRoot,
        AreaListing{},
        std::make_shared<SiteExtrasRun>(
            setup_.extras, setup_.today.value_or(localToday()), settings,
            [webRoot](const char* fileName) { return webRoot / fileName; }, *setup_.fileSystem),
        std::move(readings)};
    outcome.indexPage = webRoot / IndexPageFileName;
    plan.listing.separateArchives = options.separateArchives;
    plan.listing.decimalMark = setup_.decimalMark;

    // Two runs into one web root would leave a site of pages of both, and the one
    // would take the other's temporary files for leftovers.
    FolderLock lock;
    if (!lockWebRoot(webRoot, lock, outcome)) {
        return outcome;
    }
    removeLeftovers(plan);
    writeAreaPages(plan, outcome);
    if (options.createIndex) {
        writeIndex(plan, outcome);
    }
    plan.extras->writeFiles(plan.frame, outcome.failures);
    // The old pages, exchanged for the new ones, are gone before the run reports.
    awaitDeferredRemovals();
    lock.release();
    finish(options, settings, plan, outcome);
    return outcome;
}

bool GenerationRun::readyToWrite(const PageOptions& options, const std::filesystem::path& webRoot,
                                 ListReadings& readings, RunOutcome& outcome) {
    // An empty web root, as after a hand edit, is no setup: it would name the root.
    // One with a control character names no folder.
    if (!programSettingsPresent(setup_.appFolder / ProgramSettingsFileName) || webRoot.empty() ||
        holdsControlCharacter(webRoot.string())) {
        operator_.showMessage(setupFirstMessage());
        outcome.end = RunOutcome::End::SetupMissing;
        return false;
    }
    if (isFileSystemRoot(webRoot)) {
        operator_.showMessage(webRootIsFileSystemRootMessage(webRoot));
        outcome.end = RunOutcome::End::WebRootRefused;
        return false;
    }
    if (const Status read = readListReadings(setup_.appFolder / ListReadingsFileName, readings);
        !read.isOk()) {
        operator_.showMessage(listReadingsInvalidMessage(read));
        outcome.end = RunOutcome::End::ReadingsInvalid;
        return false;
    }
    operator_.hidePageConfiguration();
    operator_.showCreditsPanel();

    if (!options.createIndex && operator_.showMessage(noIndexQuestion()) != MessageAnswer::Yes) {
        operator_.showMessage(filesReadyMessage());
        outcome.end = RunOutcome::End::IndexDeclined;
        return false;
    }
    operator_.showMessage(takesTimeMessage());
    return true;
}

bool GenerationRun::lockWebRoot(const std::filesystem::path& webRoot, FolderLock& lock,
                                RunOutcome& outcome) {
    // A web root that cannot be opened has nothing to lock; its pages fail on their own.
    if (lock.tryLock(webRoot) != FolderLock::Outcome::Busy) {
        return true;
    }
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

void GenerationRun::removeLeftovers(const RunPlan& plan) const {
    std::map<std::filesystem::path, std::set<std::string>> pagesByFolder;
    const auto add = [&pagesByFolder](const std::filesystem::path& page) {
        pagesByFolder[page.parent_path()].insert(page.filename().string());
    };
    add(plan.webRoot / IndexPageFileName);
    AreaRecord record;
    AreaBaseReader areaBase(plan.areaBaseFile);
    while (areaBase.next(record)) {
        // Only the folders of pages the run will write.
        if (std::filesystem::path page;
            pageInWebRoot(plan.webRoot, record.pageFile, page).isOk() && page.has_filename()) {
            add(page);
        }
    }
    for (const auto& [folder, names] : pagesByFolder) {
        removeLeftoverTemporaries(folder, names);
    }
}

void GenerationRun::writeAreaPages(RunPlan& plan, RunOutcome& outcome) {
    ListReader listReader;
    AreaRecord record;
    AreaBaseReader areaBase(plan.areaBaseFile);
    for (int areaNumber = 1; areaBase.next(record); ++areaNumber) {
        // A format the run does not know leaves the one before it in force.
        if (const std::optional<ListFormat> format = listFormatFromLetter(record.format)) {
            plan.listing.format = format;
        }
        writeAreaPage(record, areaNumber, plan, listReader, outcome);
    }
}

void GenerationRun::writeAreaPage(const AreaRecord& record, int areaNumber, RunPlan& plan,
                                  ListReader& listReader, RunOutcome& outcome) {
    // First: the area's parts of the site's files end with it, whatever stops its page.
    AreaPageExtras extras = plan.extras->areaPage(areaNumber, record);
    // Whatever stops the page is found before its list is read, which would change
    // the separator before the next area's first entry.
    std::filesystem::path pagePath;
    if (Status placed = pageInWebRoot(plan.webRoot, record.pageFile, pagePath); !placed.isOk()) {
        outcome.failures.push_back(std::move(placed));
        return;
    }
    if (holdsControlCharacter(record.listPath)) {
        outcome.failures.push_back(Status::failure(pagePath.string(), ListPathControlReason));
        return;
    }
    std::unique_ptr<WritableFile> file;
    if (Status created = createPage(*setup_.fileSystem, pagePath, file); !created.isOk()) {
        outcome.failures.push_back(std::move(created));
        return;
    }

    PageWriter page(*file);
    int entryCount = 0;
    LineSource list;
    // A list that cannot be opened gives a page of the foot alone, without a message.
    const std::filesystem::path listPath = resolveStoredPath(record.listPath, setup_.appFolder);
    if (list.open(listPath, LineSource::CtrlZ::EndsTheFile).isOk()) {
        writeAreaHead(page, plan.frame, record.name);
        extras.beginEntries(page, pagePath);
        plan.listing.virtualPath = record.virtualPath;
        plan.listing.entrySink = extras.entrySink();
        plan.listing.reading = plan.readings.readingFor(record.listPath);
        AreaFiles files;
        plan.listing.files = nullptr;
        if (plan.listing.reading.needsFilesFolder()) {
            files = AreaFiles::read(filesFolder(plan.listing.reading, listPath),
                                    plan.listing.reading.details == DetailSource::Disk);
            plan.listing.files = &files;
        }
        entryCount = listReader.writeAreaEntries(list, page, plan.listing);
        plan.listing.files = nullptr;
        list.close();
    }
    writeAreaFoot(page, plan.frame, entryCount);

    Status written = page.flush();
    if (written.isOk()) {
        written = extras.finish(*file);
    }
    if (written.isOk()) {
        written = file->commit();
    }
    if (!written.isOk()) {
        outcome.failures.push_back(failedPage(pagePath, written));
        return;
    }
    ++outcome.pagesWritten;
    operator_.pageWritten(WrittenPage{areaNumber, record.name, entryCount, pagePath});
}

void GenerationRun::writeIndex(const RunPlan& plan, RunOutcome& outcome) {
    Status written = writeIndexPage(plan.webRoot / IndexPageFileName, plan.frame, plan.areaBaseFile,
                                    *setup_.fileSystem, plan.extras->indexExtras());
    outcome.indexWritten = written.isOk();
    if (!written.isOk()) {
        outcome.failures.push_back(std::move(written));
    }
}

void GenerationRun::finish(const PageOptions& options, const ProgramSettings& settings,
                           const RunPlan& plan, const RunOutcome& outcome) {
    if (!outcome.failures.empty()) {
        operator_.showMessage(pagesFailedMessage(outcome.failures));
    }
    if (!options.createIndex) {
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
    if (argument.empty()) {
        argument = indexPage;
    }
    openInBrowser(operator_, settings.browserPath, argument.string());
}

}  // namespace kolvane
