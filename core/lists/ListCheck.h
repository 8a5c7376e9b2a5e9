// The check of one list: reads its lines through the area page's entry stream and adds
// to what the stream decided the findings of what the page will get wrong (lines taken
// as entries that are none, names cut short, a layout letter or an encoding that does
// not fit, names without a file), without writing a page. Streams like the page: what
// it keeps grows with the files folder, not with the list.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/lists/ArchiveDescription.h"
#include "core/lists/AreaFiles.h"
#include "core/lists/CodePageGuess.h"
#include "core/lists/LayoutFit.h"
#include "core/lists/ListEntries.h"
#include "core/lists/ListFinding.h"
#include "core/lists/ListFormat.h"
#include "core/lists/ListReading.h"
#include "core/text/ListEncoding.h"

namespace kolvane {

struct ListCheckSetup {
    std::optional<ListFormat> format;
    ListReading reading;
    // The files of the area's files folder; none: the folder is not looked into.
    const AreaFiles* files = nullptr;
    // The names of the lists (the area's own and others') that lie in the files
    // folder, which no entry needs to name.
    std::vector<std::string> listFileNames;
    // The area's own list, which gets no entry with unlisted = show.
    std::filesystem::path list{};
    // Reads an archive's description, as a run kept it where it still holds; none:
    // from the archive.
    std::function<ArchiveDescription(const std::filesystem::path& file)> readArchive{};
};

class ListCheck {
public:
    using Report = std::function<void(const ListFinding&)>;

    ListCheck(ListCheckSetup setup, Report report);

    // The next line of the list, as the line source gave it; `cut`: it was longer than
    // the reader takes.
    void line(std::string_view bytes, bool cut);
    // A line after a byte 26 that ended the list, which the reading does not read.
    void lineAfterEnd(std::string_view bytes);
    // After the last line: what needs the whole list.
    void finish();

    int lineCount() const { return lineNumber_; }
    // The list's entries the page shows, as the stream counts them.
    int entryCount() const { return entries_.entryCount() - unlistedCount_; }
    int findingCount() const { return findingCount_; }
    // With descriptions = archive: the entries that take their description from it.
    int describedCount() const { return describedCount_; }
    // With unlisted = show: the entries the files no entry names get.
    int unlistedCount() const { return unlistedCount_; }
    // How many lines past ASCII were read in each encoding, by ListEncodingNames.
    const LinesByEncoding& linesByEncoding() const { return linesByEncoding_; }
    // The layout that most entry lines keep to, when at least half of them do.
    std::optional<ListFormat> bestLayout() const { return layouts_.betterThan(std::nullopt); }

private:
    struct LineReadings;
    // What the stream made of the line read last.
    struct Taken {
        LineKind kind = LineKind::Text;
        bool shown = true;
        const AreaFile* file = nullptr;
        std::u32string name;       // as the page shows it
        std::u32string dateField;  // the list's, as the stream cuts it
        bool describedFromArchive = false;
        bool detailsRead = false;  // a size with digits and a date the date reader knows
    };

    template <typename Char>
    void take(const ListEntry<Char>& entry);

    // The line held back until the next one is known, which may underline it.
    void readPending(std::optional<std::string_view> after);
    // What the line tells of the list's layout, and the findings of an entry in it.
    void checkDecodedLine(std::u32string_view line);
    LineReadings readLine(std::u32string_view line);
    void report(int line, FindingKind kind, std::string text);
    void defer(FindingKind kind, std::string text);
    bool notAList(std::string_view bytes);
    void checkEncoding(std::string_view bytes);
    // False when the lenient reading takes the line as no entry: it is told why.
    bool checkExactEntry(std::u32string_view line, const LineReadings& readings);
    // False, told why, when the lenient reading takes the line as no entry.
    bool checkLenientEntry(const LineReadings& readings);
    // What the exact reading makes of the name and of a download counter behind it.
    void checkEntryName(std::u32string_view line, const LineReadings& readings);
    void checkDate(std::u32string_view date);
    // False when the page leaves the entry out.
    bool checkFile();
    // An entry the list gives no description, whose archive may give one.
    void checkArchive(const AreaFile& file);
    void reportArchives();
    void reportUnlisted();
    void finishList();
    void reportCaseClashes();
    void reportAllMissing();
    // The encoding the line was read in.
    ListEncoding decode(std::string_view bytes);

    ListCheckSetup setup_;
    Report report_;
    int lineNumber_ = 0;
    std::string pendingBytes_;
    bool pending_ = false;
    bool pendingCut_ = false;
    ListEntries entries_;
    AreaListing listing_;
    Taken taken_;
    int findingCount_ = 0;
    std::array<int, FindingKindNames.size()> kindCounts_{};
    std::array<int, FindingKindNames.size()> firstUnshown_{};
    bool stopped_ = false;   // the list is no list: its lines tell nothing more
    bool seenText_ = false;  // a line other than blanks has come
    bool lenientEntrySeen_ = false;
    std::unique_ptr<ListLineDecoder> decoder_;
    std::u32string line_;
    std::string plain_;  // the line without its colour codes
    // Encoding
    CodePageGuess guess_;
    int firstHighLine_ = 0;
    bool allUtf8_ = true;
    LinesByEncoding linesByEncoding_{};
    // Whether the lines are a file list at all, from the lenient reading's entries.
    int lenientEntries_ = 0;
    // Entry lines whose size and date the area's own letter reads (lenient reading):
    // no layout that reads fewer is advised.
    int detailsRead_ = 0;
    int fileNames_ = 0;
    int firstEntryLine_ = 0;
    LayoutTally layouts_;
    // Findings told only when the layout letter fits the lines.
    struct Deferred {
        FindingKind kind;
        int count;
        std::vector<ListFinding> first;  // as many as are shown, and one more
    };
    std::vector<Deferred> deferred_;
    std::unordered_set<const AreaFile*> named_;  // the files some entry names
    // Entries looked up in the files folder, and of those the ones without their file.
    int lookedUp_ = 0;
    int withoutFile_ = 0;
    int describedCount_ = 0;
    int unlistedCount_ = 0;
    // Of each trouble: how many archives, and the first of them.
    std::map<ArchiveTrouble, std::pair<int, std::string>> archiveTroubles_;
    // What a byte 26 hid: the line it came after, the lines after it with more than
    // blanks, and of those the entries of the lenient reading.
    int endLine_ = -1;
    int hiddenLines_ = 0;
    int hiddenEntries_ = 0;
};

}  // namespace kolvane
