/*
 * Turns the words of a command line into one action and one exit status. runBatchCommand() wraps
 * runCommand(), which parses the words, settles the app folder and then hands over to the check,
 * an area command or the page run. Results go to `out` and reasons to `err`. The functions return
 * their status instead of exiting, so both streams can still be flushed and tested at the end.
 * Between appFolderOf() and runCommand() an empty path stands for failure.
 */
#include "cli/BatchCommand.h"

#include <system_error>

#include "cli/AreaCommands.h"
#include "cli/BatchArguments.h"
#include "cli/BatchOperator.h"
#include "core/base/ProgramVersion.h"
#include "core/base/SystemDecimalMark.h"
#include "core/run/BoardCheck.h"
#include "core/run/GenerationRun.h"
#include "core/run/Messages.h"
#include "core/run/RunDate.h"
#include "core/settings/AppFolder.h"
#include "core/settings/ProgramSettings.h"
#include "core/text/ShownText.h"

namespace kolvane {

namespace {

std::string pagesText(int count) {
    return std::to_string(count) + (count == 1 ? " page" : " pages");
}

// Builds one line out of the outcome, leaving out the parts that are zero or empty, except the
// first count. Three pages written with the index, one unchanged and nothing else to tell give "3
// area pages written, index page PATH, 1 page unchanged".
void writeSummary(std::ostream& out, const RunOutcome& outcome,
                  const std::filesystem::path& indexPage) {
    out << std::to_string(outcome.pagesWritten)
        << (outcome.pagesWritten == 1 ? " area page" : " area pages") << " written";
    if (outcome.indexWritten) {
        out << ", index page " << shownText(indexPage.string());
    }
    // The first file brings the label and the later ones a comma, so two files read ", site files
    // a, b" and an empty list adds nothing.
    for (size_t i = 0; i < outcome.siteFiles.size(); ++i) {
        out << (i == 0 ? ", site files " : ", ") << shownText(outcome.siteFiles[i].string());
    }
    if (outcome.pagesUnchanged > 0) {
        out << ", " << pagesText(outcome.pagesUnchanged) << " unchanged";
    }
    if (outcome.pagesRemoved > 0) {
        out << ", " << pagesText(outcome.pagesRemoved) << " of removed areas removed";
    }
    if (!outcome.failures.empty()) {
        out << ", " << pagesText(static_cast<int>(outcome.failures.size()))
            << " could not be written";
    }
    out << '\n';
}

// The folder the run reads and writes in; empty, with the reason told on `err`, when
// there is none.
std::filesystem::path appFolderOf(const BatchArguments& arguments,
                                  const std::filesystem::path& defaultAppFolder,
                                  std::ostream& err) {
    if (!arguments.appFolder) {
        if (defaultAppFolder.empty()) {
            writeBatchMessage(err, "cannot find the program's folder; give --app-folder");
        }
        return defaultAppFolder;
    }
    // Starts empty, since an empty result is what makes runCommand() end with BatchUsageError.
    std::filesystem::path appFolder;
    if (Status given = appFolderFrom(arguments.appFolder->string(), appFolder); !given.isOk()) {
        writeBatchMessage(err, shownText(given.message()));
    }
    return appFolder;
}

// Findings on stdout as they come, the summaries after them; a settings error, which
// ends the check before any list is read, on stderr.
int runCheck(const std::filesystem::path& appFolder, std::ostream& out, std::ostream& err) {
    if (Status setUp =
            setupCheck(appFolder, readProgramSettings(appFolder / ProgramSettingsFileName));
        !setUp.isOk()) {
        writeBatchMessage(err, SetupFirstText);
        // Passed on without shownText(), so a message of several lines keeps its line breaks and
        // each line gets the prefix.
        writeBatchMessage(err, setUp.message());
        return BatchUsageError;
    }
    const BoardCheckOutcome outcome = checkLists(
        appFolder, [&out](const std::filesystem::path& list, const ListFinding& finding) {
            out << findingLine(list, finding) << '\n';
        });
    if (!outcome.settings.isOk()) {
        writeBatchMessage(err, shownText(outcome.settings.message()));
        return BatchUsageError;
    }
    for (const auto* lines : {&outcome.pageNames, &outcome.sections}) {
        for (const std::string& line : *lines) {
            out << line << '\n';
        }
    }
    for (const AreaCheckSummary& area : outcome.areas) {
        out << summaryLine(area) << '\n';
    }
    // BatchFindings and BatchPagesFailed are both 1, so a script has to know from the command it
    // gave which of the two the number means.
    return outcome.findings() == 0 ? BatchSuccess : BatchFindings;
}

// The run that writes the pages, and the exit status of how it ended.
int runPages(const BatchArguments& arguments, const std::filesystem::path& appFolder,
             std::ostream& out, std::ostream& err) {
    RunSetup setup;
    setup.appFolder = appFolder;
    setup.decimalMark = arguments.decimalMark.value_or(systemDecimalMark());
    setup.extras = arguments.extras;
    setup.waitForOtherRun = arguments.waitForOtherRun;
    setup.jobs = arguments.jobs.value_or(0);
    setup.full = arguments.full;
    // Settled before the run starts, so a date that cannot be used ends the command before a page
    // is touched.
    if (Status dated = dateFromEnvironment(setup.today); !dated.isOk()) {
        writeBatchMessage(err, shownText(dated.message()));
        return BatchUsageError;
    }
    const ProgramSettings settings = readProgramSettings(appFolder / ProgramSettingsFileName);

    BatchOperator batchOperator(out, err, arguments.preview);
    const RunOutcome outcome =
        GenerationRun(batchOperator, setup).run(arguments.pageOptions, settings);
    if (outcome.end == RunOutcome::End::SetupMissing) {
        // The run's message names no folder; a log should say which and what is missing.
        writeBatchMessage(err, outcome.setupProblem.message());
        return BatchUsageError;
    }
    // These ends, like the locked one below, return before writeSummary(), so no count of pages is
    // printed for them.
    if (outcome.end == RunOutcome::End::WebRootRefused ||
        outcome.end == RunOutcome::End::WebRootMissing ||
        outcome.end == RunOutcome::End::ReadingsInvalid) {
        return BatchUsageError;
    }
    if (outcome.end == RunOutcome::End::WebRootLocked) {
        return BatchPagesFailed;
    }

    // The run's message names the first failures only, as fits a screen; a log
    // should name them all.
    for (size_t i = PagesFailedListLimit; i < outcome.failures.size(); ++i) {
        // With a limit of 5 and 7 failures this would tell of those at index 5 and 6; with no more
        // failures than the limit the loop does nothing.
        writeBatchMessage(err, shownText(outcome.failures[i].message()));
    }
    writeSummary(out, outcome, outcome.indexPage);
    return outcome.allWritten() ? BatchSuccess : BatchPagesFailed;
}

// The order of the tests decides what wins. Help and version are answered before the folder is
// looked for, so they work where no app folder can be found, and the check goes ahead of an area
// command if both are set.
int runCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultAppFolder,
               std::ostream& out, std::ostream& err) {
    const ParsedArguments parsed = parseBatchArguments(args);
    if (!parsed.ok()) {
        writeBatchMessage(err, shownText(parsed.error));
        err << BatchUsage;
        return BatchUsageError;
    }
    const BatchArguments& arguments = parsed.arguments;
    if (arguments.help) {
        out << BatchHelp;
        return BatchSuccess;
    }
    if (arguments.version) {
        out << "kolvane-gen " << ProgramVersion << '\n';
        return BatchSuccess;
    }

    const std::filesystem::path appFolder = appFolderOf(arguments, defaultAppFolder, err);
    if (appFolder.empty()) {
        return BatchUsageError;
    }

    if (arguments.check) {
        return runCheck(appFolder, out, err);
    }
    if (arguments.areaCommand) {
        return runAreaCommand(*arguments.areaCommand, appFolder, out, err);
    }

    return runPages(arguments, appFolder, out, err);
}

}  // namespace

int runBatchCommand(const std::vector<std::string>& args,
                    const std::filesystem::path& defaultAppFolder, std::ostream& out,
                    std::ostream& err) {
    const int status = runCommand(args, defaultAppFolder, out, err);
    // A stream that failed once writes nothing more, so a closed pipe costs the run
    // nothing; only the exit status can still tell of it.
    out.flush();
    err.flush();
    // A buffered stream may show its failure only when flushed, so the test comes after the
    // flushes. A status of 0 or 1 then becomes 3, while a usage error keeps its 2.
    if ((out.fail() || err.fail()) && status != BatchUsageError) {
        return BatchMessagesLost;
    }
    return status;
}

}  // namespace kolvane
