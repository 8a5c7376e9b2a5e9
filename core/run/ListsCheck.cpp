/*
 * Checks the lists and page names of the areas and makes the text of what it finds. checkLists()
 * reads the list readings first and stops where they fail, then takes the area base record by
 * record: PageNames looks at the page name, and checkArea() feeds the list to a ListCheck line by
 * line. Findings in a list go to the caller's report as they turn up, while counts and page-name
 * lines gather in the outcome. The layout and the pages seen carry over between areas, so areas
 * must be taken in order.
 */
#include "core/run/ListsCheck.h"

#include <map>

#include "core/lists/AreaFiles.h"
#include "core/lists/LayoutFit.h"
#include "core/lists/ListCheck.h"
#include "core/lists/ListReader.h"
#include "core/settings/AreaBase.h"
#include "core/settings/AreaBaseReader.h"
#include "core/settings/AreaNumbers.h"
#include "core/settings/ListReadings.h"
#include "core/settings/PagePath.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/StoredPath.h"
#include "core/text/LineSource.h"
#include "core/text/ShownText.h"

namespace kolvane {

namespace {

// `list` must be resolved already, since its own folder is taken where none is named. A named
// folder is resolved against the application folder, not the list's.
std::filesystem::path filesFolderOf(const ListReading& reading, const std::filesystem::path& list,
                                    const std::filesystem::path& appFolder) {
    if (reading.filesFolder.empty()) {
        return list.parent_path();
    }
    return resolveStoredPath(reading.filesFolder, appFolder);
}

// The folder is looked into where the reading uses it or lists.ini names it; else
// the check cannot know where the area's files are.
bool looksIntoFolder(const ListReading& reading) {
    return reading.needsFilesFolder() || !reading.filesFolder.empty();
}

void checkArea(const AreaRecord& record, const ListReadings& readings,
               const std::filesystem::path& appFolder, AreaCheckSummary& summary,
               const ReportFinding& report) {
    summary.name = record.name;
    summary.list = resolveStoredPath(record.listPath, appFolder);
    summary.reading = readings.readingFor(record.listPath);
    // For findings made before the ListCheck exists. Those of the ListCheck go to report()
    // directly and are counted by findingCount() at the end; sent through here they would count
    // twice.
    auto tell = [&](const ListFinding& finding) {
        ++summary.findings;
        report(summary.list, finding);
    };

    LineSource source;
    if (Status opened = openList(source, summary.list, summary.reading); !opened.isOk()) {
        tell(ListFinding{0, FindingKind::Unreadable, "cannot be opened: " + opened.reason()});
        return;
    }

    // Declared before the check, which gets only a pointer to it. The pointer stays null where the
    // folder is not looked into or cannot be read, and the lines are checked all the same.
    AreaFiles files;
    ListCheckSetup setup{summary.format, summary.reading, nullptr,
                         summary.list.filename().string()};
    if (looksIntoFolder(summary.reading)) {
        const std::filesystem::path folder =
            filesFolderOf(summary.reading, summary.list, appFolder);
        // The run fails the area's page for it.
        if (Status read = AreaFiles::read(folder, false, files); !read.isOk()) {
            tell(ListFinding{0, FindingKind::Unreadable, unreadableFolderText(read)});
        } else {
            setup.files = &files;
        }
    }

    ListCheck check(std::move(setup),
                    [&](const ListFinding& finding) { report(summary.list, finding); });
    std::string line;
    while (source.next(line)) {
        check.line(line, source.lineCut());
    }
    // The first loop ended at the Ctrl-Z. What lies behind it goes to lineAfterEnd(), so that the
    // check can tell it from the list's own lines.
    if (source.endedAtCtrlZ()) {
        source.readPastCtrlZ();
        while (source.next(line)) {
            check.lineAfterEnd(line);
        }
    }
    // Comes before the counts are read, so that they take in whatever it still finds. The findings
    // are added, not set: an unreadable folder has counted one already, so three more make four.
    check.finish();
    summary.lines = check.lineCount();
    summary.entries = check.entryCount();
    summary.findings += check.findingCount();
    summary.fromArchives = check.describedCount();
    summary.unlisted = check.unlistedCount();
}

// The page file name of each area against the web root and the areas before it, as
// the run would write them.
class PageNames {
public:
    PageNames(const std::filesystem::path& appFolder, std::vector<std::string>& lines)
        : areaBase_(appFolder / AreaBaseFileName),
          webRoot_(webRootFolder(readProgramSettings(appFolder / ProgramSettingsFileName).webRoot,
                                 appFolder)),
          lines_(lines) {}

    void check(int areaNumber, const AreaRecord& record) {
        if (webRoot_.empty()) {
            return;
        }
        const std::string area = "area " + areaNumberText(areaNumber) + " " + record.name;
        std::filesystem::path page;
        if (Status inside = pageInWebRoot(webRoot_, record.pageFile, page); !inside.isOk()) {
            tell(areaNumber, area + ": " + inside.reason() + ", " + inside.what());
            return;
        }
        // Made normal so that two spellings of one page meet: sub/../a.htm and a.htm give the same
        // key. This works on the text alone, without asking the file system.
        page = page.lexically_normal();
        // emplace() leaves an earlier entry as it is, so a third area with the same page is told
        // against the first.
        const auto [earlier, added] = pages_.emplace(page, area);
        if (!added) {
            tell(areaNumber,
                 area + " writes the page of " + earlier->second + ", " + page.string());
        }
    }

private:
    void tell(int areaNumber, const std::string& text) {
        // The page file name is the fifth line of the area's record.
        lines_.push_back(areaBase_.string() + ":" + std::to_string(areaNumber * 5) +
                         ": page-name: " + text);
    }

    std::filesystem::path areaBase_;
    std::filesystem::path webRoot_;
    std::map<std::filesystem::path, std::string> pages_;
    std::vector<std::string>& lines_;
};

}  // namespace

// A failure of the list readings is not counted: it leaves no areas and gives 0, so a caller must
// look at `settings` too.
int ListsCheckOutcome::findings() const {
    int count = static_cast<int>(pageNames.size());
    for (const AreaCheckSummary& area : areas) {
        count += area.findings;
    }
    return count;
}

ListsCheckOutcome checkLists(const std::filesystem::path& appFolder, const ReportFinding& report) {
    ListsCheckOutcome outcome;
    ListReadings readings;
    outcome.settings = readListReadings(appFolder / ListReadingsFileName, readings);
    if (!outcome.settings.isOk()) {
        return outcome;
    }
    AreaBaseReader areaBase(appFolder / AreaBaseFileName);
    AreaRecord record;
    // Lives outside the loop to carry over. With a known letter only in the second of three areas,
    // the first has no layout and the third has the second's.
    std::optional<ListFormat> format;
    PageNames pageNames(appFolder, outcome.pageNames);
    for (int areaNumber = 1; areaBase.next(record); ++areaNumber) {
        pageNames.check(areaNumber, record);
        // As the run: a letter it does not know leaves the one before it in force.
        if (const std::optional<ListFormat> letter = listFormatFromLetter(record.format)) {
            format = letter;
        }
        AreaCheckSummary& summary = outcome.areas.emplace_back();
        summary.areaNumber = areaNumber;
        summary.format = format;
        checkArea(record, readings, appFolder, summary, report);
    }
    return outcome;
}

Status bestLayoutOf(const std::filesystem::path& appFolder, const std::string& listPath,
                    std::optional<ListFormat>& layout) {
    // Emptied first, so that a failed read or open leaves no layout from an earlier call.
    layout.reset();
    ListReadings readings;
    if (Status read = readListReadings(appFolder / ListReadingsFileName, readings); !read.isOk()) {
        return read;
    }
    const std::filesystem::path list = resolveStoredPath(listPath, appFolder);
    LineSource source;
    if (Status opened = source.open(list, LineSource::CtrlZ::EndsTheFile); !opened.isOk()) {
        return opened;
    }
    // No layout is given and the findings are dropped, since only bestLayout() is wanted. The
    // reading is looked up by the path as stored, not as resolved, as in checkArea().
    ListCheck check(ListCheckSetup{std::nullopt, readings.readingFor(listPath), nullptr,
                                   list.filename().string()},
                    [](const ListFinding&) {});
    std::string line;
    while (source.next(line)) {
        check.line(line, source.lineCut());
    }
    check.finish();
    layout = check.bestLayout();
    return Status::ok();
}

std::string findingLine(const std::filesystem::path& list, const ListFinding& finding) {
    return shownText(list.string() + ":" + std::to_string(finding.line) + ": " +
                     std::string(findingKindName(finding.kind)) + ": " + finding.text);
}

std::string summaryLine(const AreaCheckSummary& summary) {
    std::string line = "area " + areaNumberText(summary.areaNumber) + " " + summary.name + ": ";
    line += std::to_string(summary.lines) + (summary.lines == 1 ? " line, " : " lines, ");
    line += std::to_string(summary.entries) + (summary.entries == 1 ? " entry, " : " entries, ");
    if (summary.findings == 0) {
        line += "no findings";
    } else {
        line +=
            std::to_string(summary.findings) + (summary.findings == 1 ? " finding" : " findings");
    }
    // Goes by the reading, not the count, so "0 described from archives" is shown too; likewise
    // for unlisted files below.
    if (summary.reading.descriptions == DescriptionSource::Archive) {
        line += ", " + std::to_string(summary.fromArchives) + " described from archives";
    }
    if (summary.reading.unlisted == UnlistedFiles::Show) {
        line += ", " + std::to_string(summary.unlisted) +
                (summary.unlisted == 1 ? " unlisted file added" : " unlisted files added");
    }
    line += " (" + summary.list.string() + ", ";
    // The layout is empty where no area so far had a known letter, so it is read only where set.
    line +=
        summary.format ? std::string(1, layoutLetter(*summary.format)) : std::string("no layout");
    line += ", read = " + std::string(nameOf(summary.reading.read, ReadModeNames)) + ")";
    return shownText(line);
}

}  // namespace kolvane
