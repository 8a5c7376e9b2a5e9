#include "core/run/GenerationRun.h"

#include <memory>
#include <optional>

#include "core/lists/ListFormat.h"
#include "core/lists/ListReader.h"
#include "core/run/Messages.h"
#include "core/settings/AreaBase.h"
#include "core/settings/AreaBaseReader.h"
#include "core/settings/StoredPath.h"
#include "core/site/IndexPage.h"
#include "core/site/PageFrame.h"
#include "core/text/LineSource.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

namespace {

Status failedPage(const std::filesystem::path& page, const Status& status) {
    return Status::failure(page.string(), status.reason());
}

}  // namespace

std::string outputFolder(const std::string& webRoot) {
    if (!webRoot.empty() && webRoot.back() == '\\') {
        return webRoot;
    }
    return webRoot + "\\";
}

GenerationRun::GenerationRun(OperatorInterface& operatorInterface, RunSetup setup)
    : operator_(operatorInterface), setup_(std::move(setup)) {}

RunOutcome GenerationRun::run(const PageOptions& options, const ProgramSettings& settings) {
    RunOutcome outcome;
    FileSystem& fileSystem = *setup_.fileSystem;

    if (!programSettingsPresent(setup_.appFolder / ProgramSettingsFileName)) {
        operator_.showMessage(setupFirstMessage());
        outcome.end = RunOutcome::End::SetupMissing;
        return outcome;
    }
    operator_.hidePageConfiguration();
    operator_.showCreditsPanel();

    if (!options.createIndex && operator_.showMessage(noIndexQuestion()) != MessageAnswer::Yes) {
        operator_.showMessage(filesReadyMessage());
        outcome.end = RunOutcome::End::IndexDeclined;
        return outcome;
    }
    operator_.showMessage(takesTimeMessage());

    const PageFrame frame = makePageFrame(options, settings);
    const std::filesystem::path areaBaseFile = setup_.appFolder / AreaBaseFileName;
    const std::string folder = outputFolder(settings.webRoot);

    AreaListing listing;
    listing.separateArchives = options.separateArchives;
    listing.decimalMark = setup_.decimalMark;
    ListReader listReader;
    std::u32string lastEntryName;
    LineSource list;
    AreaRecord record;
    AreaBaseReader areaBase(areaBaseFile);
    for (int areaNumber = 1; areaBase.next(record); ++areaNumber) {
        // A format the run does not know leaves the one before it in force.
        if (const std::optional<ListFormat> format = listFormatFromLetter(record.format)) {
            listing.format = format;
        }
        const std::filesystem::path pagePath =
            resolveStoredPath(folder + record.pageFile, setup_.appFolder);

        std::unique_ptr<WritableFile> file;
        Status created = fileSystem.createReplacing(pagePath, Durability::Flushed, file);
        if (!created.isOk()) {
            outcome.failures.push_back(failedPage(pagePath, created));
            continue;
        }

        PageWriter page(*file);
        int entryCount = 0;
        // A list that cannot be opened gives a page of the foot alone, without a message.
        if (list.open(resolveStoredPath(record.listPath, setup_.appFolder),
                      LineSource::CtrlZ::EndsTheFile)
                .isOk()) {
            writeAreaHead(page, frame, record.name);
            listing.virtualPath = record.virtualPath;
            entryCount = listReader.writeAreaEntries(list, page, listing, lastEntryName);
            list.close();
        }
        writeAreaFoot(page, frame, entryCount);

        Status written = page.flush();
        if (written.isOk()) {
            written = file->commit();
        }
        if (!written.isOk()) {
            outcome.failures.push_back(failedPage(pagePath, written));
            continue;
        }
        ++outcome.pagesWritten;
        operator_.pageWritten(WrittenPage{areaNumber, record.name, entryCount, pagePath});
    }

    const std::filesystem::path indexPage =
        resolveStoredPath(folder + IndexPageFileName, setup_.appFolder);
    if (options.createIndex) {
        Status written = writeIndexPage(indexPage, frame, areaBaseFile, fileSystem);
        outcome.indexWritten = written.isOk();
        if (!written.isOk()) {
            outcome.failures.push_back(std::move(written));
        }
    }

    if (!outcome.failures.empty()) {
        operator_.showMessage(pagesFailedMessage(outcome.failures));
    }
    if (!options.createIndex) {
        if (outcome.failures.empty()) {
            operator_.showMessage(filesReadyMessage());
        }
        return outcome;
    }
    if (outcome.indexWritten && operator_.showMessage(previewQuestion()) == MessageAnswer::Yes) {
        std::error_code ignored;  // without a current folder the path stays as it is
        std::filesystem::path argument = std::filesystem::absolute(indexPage, ignored);
        if (argument.empty()) {
            argument = indexPage;
        }
        if (!operator_.startBrowser(settings.browserPath, argument.string()).isOk()) {
            operator_.showMessage(browserMissingMessage());
            operator_.showProgramConfiguration();
        }
    }
    return outcome;
}

}  // namespace kolvane
