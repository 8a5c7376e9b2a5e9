#include "core/run/GenerationRun.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "core/base/DeferredRemoval.h"
#include "core/base/TemporaryName.h"

#include "core/lists/ListFormat.h"
#include "core/lists/ListReader.h"
#include "core/run/AreaPages.h"
#include "core/run/BrowserStart.h"
#include "core/run/Messages.h"
#include "core/settings/AreaBase.h"
#include "core/settings/AreaBaseReader.h"
#include "core/settings/PagePath.h"
#include "core/settings/StoredPath.h"
#include "core/site/IndexPage.h"
#include "core/site/PageFrame.h"
#include "core/site/SiteFiles.h"
#include "core/text/LineSource.h"
#include "core/writing/PageFile.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

GenerationRun::GenerationRun(OperatorInterface& operatorInterface, RunSetup setup)
    : operator_(operatorInterface), setup_(std::move(setup)) {}

RunOutcome GenerationRun::run(const PageOptions& options, const ProgramSettings& settings) {
    RunOutcome outcome;
    const std::filesystem::path webRoot = webRootFolder(settings.webRoot, setup_.appFolder);
    ListReadings readings;
    if (!readyToWrite(options, webRoot, readings, outcome)) {
        return outcome;
    }
    RunPlan plan{makePageFrame(options, settings),
                 setup_.appFolder / AreaBaseFileName,
                 webRoot,
                 AreaListing{},
                 nullptr,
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
    const std::vector<AreaWork> areas =
        planAreas(plan.areaBaseFile, plan.webRoot, setup_.appFolder, plan.readings);
    removeLeftovers(plan, areas);
    // Only now: files.json and the search index are begun here, and what this process
    // writes is no leftover.
    plan.extras = std::make_shared<SiteExtrasRun>(
        setup_.extras, setup_.today.value_or(localToday()), settings,
        [webRoot](const char* fileName) { return webRoot / fileName; }, *setup_.fileSystem);
    writeAreaPages(plan, areas, outcome);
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

void GenerationRun::removeLeftovers(const RunPlan& plan, const std::vector<AreaWork>& areas) const {
    std::map<std::filesystem::path, std::set<std::string>> pagesByFolder;
    const auto add = [&pagesByFolder](const std::filesystem::path& page) {
        pagesByFolder[page.parent_path()].insert(page.filename().string());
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
        removeLeftoverTemporaries(folder, names);
    }
}

void GenerationRun::writeAreaPages(const RunPlan& plan, const std::vector<AreaWork>& areas,
                                   RunOutcome& outcome) {
    AreaPagesSetup pagesSetup;
    pagesSetup.frame = &plan.frame;
    pagesSetup.listing = plan.listing;
    pagesSetup.extras = plan.extras.get();
    pagesSetup.fileSystem = setup_.fileSystem;
    pagesSetup.jobs = setup_.jobs > 0 ? static_cast<size_t>(setup_.jobs)
                                      : std::max(1u, std::thread::hardware_concurrency());
    AreaPages(areas, pagesSetup)
        .write([&](const AreaWork& area,
                   const AreaResult& result) { takeAreaResult(area, result, outcome); },
               [this](size_t finished, size_t all) {
                   operator_.areasFinished(static_cast<int>(finished), static_cast<int>(all));
               });
}

// Everything the operator sees of an area, in area order.
void GenerationRun::takeAreaResult(const AreaWork& area, const AreaResult& result,
                                   RunOutcome& outcome) {
    if (result.failure) {
        outcome.failures.push_back(*result.failure);
        return;
    }
    ++outcome.pagesWritten;
    operator_.pageWritten(WrittenPage{area.number, area.record.name, result.entryCount, area.page});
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
