/*
 * Checks the lists of all areas without writing a page, and words what it found. checkLists()
 * reads lists.ini, then the area base, and takes the areas in order, because the layout in force
 * and the pages already claimed carry over from one area to the next. For each area, checkArea()
 * feeds the list line by line to a ListCheck, passes findings to the caller's callback as they
 * come and leaves the counts in the area's summary. Page name clashes and sections without a list
 * are gathered as finished lines in the outcome instead. bestLayoutOf() runs the same line check
 * on a single list, only to learn which layout suits it.
 */
#include "core/run/BoardCheck.h"

#include <algorithm>
#include <map>

#include "core/lists/AreaFiles.h"
#include "core/lists/CodePageGuess.h"
#include "core/lists/LayoutFit.h"
#include "core/lists/ListCheck.h"
#include "core/lists/ListEntries.h"
#include "core/run/KeptDescriptions.h"
#include "core/settings/AppFolder.h"
#include "core/settings/AreaBase.h"
#include "core/settings/AreaBaseReader.h"
#include "core/settings/AreaNumbers.h"
#include "core/settings/ListSection.h"
#include "core/settings/ListsFile.h"
#include "core/settings/ListsFileText.h"
#include "core/settings/PagePath.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/StoredPath.h"
#include "core/site/KeptParts.h"
#include "core/text/LineSource.h"
#include "core/text/ListEncoding.h"
#include "core/text/ShownText.h"

namespace kolvane {

namespace {

std::filesystem::path filesFolderOf(const ListReading& reading, const std::filesystem::path& list,
                                    const std::filesystem::path& appFolder) {
    // Without a folder of its own in lists.ini, an area has its files beside its list.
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

// The names of the lists in `lists` that lie in `folder`.
std::vector<std::string> listsIn(const std::filesystem::path& folder,
                                 const std::vector<std::filesystem::path>& lists) {
    std::vector<std::string> names;
    std::filesystem::path normal = folder.lexically_normal();
    // A normalized "files/" keeps its trailing slash and so has an empty file name; it would never
    // equal the "files" that parent_path() gives for a list in it. Taking the parent drops the
    // slash. A bare root has no relative path and stays as it is.
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();  // files = files/
    }
    for (const std::filesystem::path& list : lists) {
        // Paths are compared as text, which is why the lists must come already normalized.
        if (list.parent_path() == normal) {
            names.push_back(list.filename().string());
        }
    }
    return names;
}

using ArchiveReader = KeptDescriptions::Reader;

// `lists`: every area's list, without "." steps.
void checkArea(const AreaRecord& record, const ListsFile& readings,
               const std::filesystem::path& appFolder,
               const std::vector<std::filesystem::path>& lists, const ArchiveReader& readArchive,
               AreaCheckSummary& summary, const ReportFinding& report) {
    const std::filesystem::path list = resolveStoredPath(record.listPath, appFolder);
    summary.name = record.name;
    summary.list = fromAppFolder(list, appFolder);
    summary.reading = readings.readingFor(record.listPath, appFolder);
    // For findings made here, outside the ListCheck: they are counted at once, while those of the
    // ListCheck are added as a sum at the end.
    auto tell = [&](const ListFinding& finding) {
        ++summary.findings;
        report(summary.list, finding);
    };

    LineSource source;
    if (Status opened = openList(source, list, summary.reading); !opened.isOk()) {
        tell(ListFinding{0, FindingKind::Unreadable, "cannot be opened: " + opened.reason()});
        return;
    }

    // `setup` takes a pointer to this, so it is declared before `check` and outlives it.
    AreaFiles files;
    ListCheckSetup setup{summary.format, summary.reading, nullptr, {}, list};
    // Only the reading in `setup` is settled to an encoding. The one in `summary` stays as
    // lists.ini gives it, since summaryLine() tells from it whether the encoding was guessed.
    settleEncoding(list, setup.reading);
    if (Status found = findConverter(setup.reading.encoding); !found.isOk()) {
        tell(ListFinding{0, FindingKind::Unreadable,
                         undecodableListText(summary.list.string(), found)});
        return;
    }
    if (looksIntoFolder(summary.reading)) {
        const std::filesystem::path folder = filesFolderOf(summary.reading, list, appFolder);
        setup.listFileNames = listsIn(folder, lists);
        // The run fails the area's page for it.
        if (Status read = AreaFiles::read(folder, false, files); !read.isOk()) {
            // Not the end of the check: `setup.files` stays null and the lines are still checked,
            // without the folder.
            tell(ListFinding{0, FindingKind::Unreadable, unreadableFolderText(read)});
        } else {
            setup.files = &files;
        }
    }
    setup.readArchive = readArchive;

    // Taken before `setup` is moved into the check on the next statement.
    summary.guessed = setup.reading.encoding;
    // This callback reports but does not count; counting here too would double the findings, as
    // the check's own count is added below.
    ListCheck check(std::move(setup),
                    [&](const ListFinding& finding) { report(summary.list, finding); });
    std::string line;
    while (source.next(line)) {
        check.line(line, source.lineCut());
    }
    // The list ends at a Ctrl-Z, but the lines behind it are read as well and handed over
    // separately, so that they are not taken for lines of the list.
    if (source.endedAtCtrlZ()) {
        source.readPastCtrlZ();
        while (source.next(line)) {
            check.lineAfterEnd(line);
        }
    }
    check.finish();
    summary.lines = check.lineCount();
    summary.entries = check.entryCount();
    // Added, not assigned: an unreadable folder has already been counted. With that one and 3
    // findings from the lines, the area has 4.
    summary.findings += check.findingCount();
    summary.fromArchives = check.describedCount();
    summary.unlisted = check.unlistedCount();
    summary.linesByEncoding = check.linesByEncoding();
}

// The page file name of each area against the web root and the areas before it, as
// the run would write them.
class PageNames {
public:
    // `lines` is kept by reference and appended to, so the caller's vector must outlive this
    // object.
    PageNames(const std::filesystem::path& appFolder, std::vector<std::string>& lines)
        : appFolder_(appFolder),
          areaBase_(fromAppFolder(appFolder / AreaBaseFileName, appFolder)),
          webRoot_(webRootFolder(readProgramSettings(appFolder / ProgramSettingsFileName).webRoot,
                                 appFolder)),
          lines_(lines) {}

    void check(int areaNumber, const AreaRecord& record) {
        // Without a web root there is no place to hold a page against, so nothing is reported.
        if (webRoot_.empty()) {
            return;
        }
        const std::string area = "area " + areaNumberText(areaNumber) + " " + record.name;
        std::filesystem::path page;
        if (Status inside = pageInWebRoot(webRoot_, record.pageFile, page); !inside.isOk()) {
            tell(areaNumber, area + ": " + inside.reason() + ", " +
                                 fromAppFolder(inside.what(), appFolder_).string());
            return;
        }
        // Normalized so that two spellings of one path, such as "a/./b.htm" and "a/b.htm", meet at
        // the same key.
        page = page.lexically_normal();
        // emplace() leaves an existing entry alone, so the first area to claim a page keeps it:
        // where areas 2, 5 and 7 share one page, both 5 and 7 are reported against 2.
        const auto [earlier, added] = pages_.emplace(page, area);
        if (!added) {
            tell(areaNumber, area + " writes the page of " + earlier->second + ", " +
                                 fromAppFolder(page, appFolder_).string());
        }
    }

private:
    void tell(int areaNumber, const std::string& text) {
        // The page file name is the fifth line of the area's record.
        lines_.push_back(areaBase_.string() + ":" + std::to_string(areaNumber * 5) +
                         ": page-name: " + text);
    }

    std::filesystem::path appFolder_;
    std::filesystem::path areaBase_;
    std::filesystem::path webRoot_;
    std::map<std::filesystem::path, std::string> pages_;
    std::vector<std::string>& lines_;
};

// "lists.ini:LINE: section: ..." for each section that is the reading of no area's
// list, most often a path typed otherwise than gacfg.dat has it.
std::vector<std::string> unusedSections(const std::filesystem::path& appFolder,
                                        const std::vector<AreaRecord>& records) {
    std::vector<std::string> lines;
    const std::filesystem::path file = appFolder / ListReadingsFileName;
    ListsFileText text;
    if (!ListsFileText::load(file, text).isOk()) {
        return lines;  // the reading of the file has failed before with its reason
    }
    for (const ListsFileText::Section& section : text.sections()) {
        // The section for all lists belongs to no single area and is never reported. Without any
        // records, every other section is.
        if (section.name == AllListsSection ||
            std::any_of(records.begin(), records.end(), [&](const AreaRecord& record) {
                return sectionNamesList(section.name, record.listPath, appFolder);
            })) {
            continue;
        }
        lines.push_back(shownText(fromAppFolder(file, appFolder).string() + ":" +
                                  std::to_string(section.line) + ": section: [" + section.name +
                                  "] names no area's list: no list is read with its keys"));
    }
    return lines;
}

}  // namespace

// A failure to read lists.ini is not counted: it leaves everything here empty and the sum 0, so
// `settings` has to be looked at as well.
int BoardCheckOutcome::findings() const {
    int count = static_cast<int>(pageNames.size() + sections.size());
    for (const AreaCheckSummary& area : areas) {
        count += area.findings;
    }
    return count;
}

BoardCheckOutcome checkLists(const std::filesystem::path& appFolder, const ReportFinding& report) {
    BoardCheckOutcome outcome;
    ListsFile readings;
    outcome.settings = readListsFile(appFolder / ListReadingsFileName, readings);
    if (!outcome.settings.isOk()) {
        return outcome;
    }
    std::vector<AreaRecord> records;
    AreaBaseReader areaBase(appFolder / AreaBaseFileName);
    for (AreaRecord record; areaBase.next(record);) {
        records.push_back(std::move(record));
    }
    // All lists are resolved before the first area is checked, since an area's files folder may
    // also hold the lists of areas that come later.
    std::vector<std::filesystem::path> lists;
    for (const AreaRecord& record : records) {
        lists.push_back(resolveStoredPath(record.listPath, appFolder).lexically_normal());
    }
    // What the last run read of the archives, each folder's read when its first archive
    // is asked for: a nightly check opens only the new uploads. The check leaves the
    // files as the run wrote them.
    KeptDescriptions descriptions(appFolder / KeptPartsFolderName, appFolder);
    // Refers to `descriptions`, one object for all areas, so that archives read for one area can
    // draw on the same kept folders as the next.
    const ArchiveReader readArchive = [&](const std::filesystem::path& file) {
        return descriptions.read(file);
    };
    // Lives outside the loop to carry over: if area 2 has an unknown letter, it is checked with
    // the layout of area 1. Until a known letter comes, there is none.
    std::optional<ListFormat> format;
    PageNames pageNames(appFolder, outcome.pageNames);
    for (int areaNumber = 1; areaNumber <= static_cast<int>(records.size()); ++areaNumber) {
        const AreaRecord& record = records[areaNumber - 1];
        pageNames.check(areaNumber, record);
        // As the run: a letter it does not know leaves the one before it in force.
        if (const std::optional<ListFormat> letter = listFormatFromLetter(record.format)) {
            format = letter;
        }
        // The reference holds only until the next emplace_back(), so it must not be kept past this
        // round.
        AreaCheckSummary& summary = outcome.areas.emplace_back();
        summary.areaNumber = areaNumber;
        summary.format = format;
        checkArea(record, readings, appFolder, lists, readArchive, summary, report);
    }
    outcome.sections = unusedSections(appFolder, records);
    return outcome;
}

Status bestLayoutOf(const std::filesystem::path& appFolder, const std::string& listPath,
                    std::optional<ListFormat>& layout) {
    // Cleared first, so that a failure below never leaves the caller with an old layout.
    layout.reset();
    ListsFile readings;
    if (Status read = readListsFile(appFolder / ListReadingsFileName, readings); !read.isOk()) {
        return read;
    }
    const std::filesystem::path list = resolveStoredPath(listPath, appFolder);
    LineSource source;
    if (Status opened = source.open(list, LineSource::CtrlZ::EndsTheFile); !opened.isOk()) {
        return opened;
    }
    ListReading reading = readings.readingFor(listPath, appFolder);
    settleEncoding(list, reading);
    // No layout is given, since it is what is sought, and findings are dropped. The reading must
    // be settled before it goes in here.
    ListCheck check(ListCheckSetup{std::nullopt, reading, nullptr, {}}, [](const ListFinding&) {});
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

namespace {

// The code page the guess settled on, and the others a list mixes with it.
std::string guessedText(const AreaCheckSummary& summary) {
    const LinesByEncoding& lines = summary.linesByEncoding;
    // `lines` is indexed by encoding, in the same order as ListEncodingNames. All zero means that
    // no line told one encoding from another.
    if (std::all_of(lines.begin(), lines.end(), [](int count) { return count == 0; })) {
        return "nothing past ASCII";
    }
    std::string text(nameOf(summary.guessed, ListEncodingNames));
    // The first other encoding follows "mixed with", later ones "and": "A, mixed with B in 1 line
    // and C in 4 lines". The guessed one is named without its count.
    const char* joint = ", mixed with ";
    for (size_t encoding = 0; encoding < lines.size(); ++encoding) {
        if (lines[encoding] == 0 || encoding == static_cast<size_t>(summary.guessed)) {
            continue;
        }
        text += joint + std::string(ListEncodingNames[encoding]) + " in " +
                std::to_string(lines[encoding]) + (lines[encoding] == 1 ? " line" : " lines");
        joint = " and ";
    }
    return text;
}

}  // namespace

// Builds for example "area N NAME: 12 lines, 1 entry, no findings (LIST, no layout, read = MODE)".
// The counts for archives, unlisted files and guessed encodings appear only where the area's
// reading asks for them, so a 0 there means that the check looked and found none.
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
    if (summary.reading.descriptions == DescriptionSource::Archive) {
        line += ", " + std::to_string(summary.fromArchives) + " described from archives";
    }
    if (summary.reading.unlisted == UnlistedFiles::Show) {
        line += ", " + std::to_string(summary.unlisted) +
                (summary.unlisted == 1 ? " unlisted file added" : " unlisted files added");
    }
    line += " (" + summary.list.string() + ", ";
    line +=
        summary.format ? std::string(1, layoutLetter(*summary.format)) : std::string("no layout");
    line += ", read = " + std::string(nameOf(summary.reading.read, ReadModeNames));
    if (summary.reading.encoding == ListEncoding::Guess) {
        line += ", encoding = guess: " + guessedText(summary);
    }
    // Applied to the whole line at the end, since the area's name and the list's path come from
    // the settings as typed.
    return shownText(line + ")");
}

}  // namespace kolvane
