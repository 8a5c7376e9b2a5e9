// The one reading of a list that every consumer shares: turns each line into a record
// of what it is for the page (an entry or text) and, for an entry, everything the
// reading decided about it. The area page, the chunked writing, the separator between
// areas, the site extras and the check all read through it; nothing here writes HTML.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/lists/ArchiveTexts.h"
#include "core/lists/AreaFiles.h"
#include "core/lists/EntrySink.h"
#include "core/lists/ListChunk.h"
#include "core/lists/ListFormat.h"
#include "core/lists/ListLines.h"
#include "core/lists/ListReading.h"
#include "core/text/LineSource.h"
#include "core/text/ListEncoding.h"

namespace kolvane {

struct AreaListing {
    std::string virtualPath;           // put in front of every file name in the links
    std::optional<ListFormat> format;  // none: the whole line is the description
    bool separateArchives = true;
    char32_t decimalMark = U'.';
    ListReading reading;  // the default reads the list by its columns, as it always was
    // The area's files folder, when the reading looks into it.
    const AreaFiles* files = nullptr;
    EntrySink* entrySink = nullptr;  // told of every entry too, where the site needs them
    // The list file, which is no entry of its own where it lies among the area's files.
    std::filesystem::path list{};
    // With descriptions = archive: the descriptions read ahead, else each is read as
    // its entry is written.
    const ArchiveTexts* archiveTexts = nullptr;
};

// Opens a list as its reading reads it: the exact reading ends it at a byte 26, as
// DOS does; the lenient one leaves such bytes out, so that lists copied together are
// read to their end.
Status openList(LineSource& source, const std::filesystem::path& list, const ListReading& reading);

// Where a size or a date comes from.
enum class FieldOrigin { None, List, Disk };

// A size or date field: the list's text or the file's on disk.
template <typename Char>
struct EntryDetail {
    FieldOrigin from = FieldOrigin::None;
    std::basic_string_view<Char> listed;  // the list's field, wherever the value comes from
    std::string_view disk;                // from the file on disk
};

// One line of a list as the reading takes it. Texts are views into the line (or into
// the stream's buffers) and valid until the next line is read.
template <typename Char>
struct ListEntry {
    LineKind kind = LineKind::Text;
    // Continuation and Text: the text the page writes.
    std::basic_string_view<Char> text;
    // Entry: whether the page shows it (missing = hide leaves it out); Continuation:
    // whether it belongs to an entry the page shows.
    bool shown = true;
    // Continuation: it continues the entry before it (not text after a blank line or a
    // title), so the site hears it with that entry.
    bool ofEntry = false;
    // Entry, as far as it is shown:
    int number = 0;                       // of its anchor on the page
    bool separated = false;               // a separator goes before it
    bool unlisted = false;                // no list names it: unlisted = show gave it its entry
    std::basic_string_view<Char> name;    // as the page shows it, in the page's case
    std::basic_string_view<Char> listed;  // as the list spells it
    const AreaFile* file = nullptr;       // its file in the files folder, if any
    bool offline = false;                 // missing = mark: shown without links
    // The link names this file as it is on disk; none: the name as shown.
    const AreaFile* linkFile = nullptr;
    bool detailCells = false;    // the page has the date, size and download cells
    EntryDetail<Char> size;      // as the page shows it and the site counts it
    EntryDetail<Char> date;      // as the page shows it
    EntryDetail<Char> siteDate;  // as the site extras read it, with a YYYY-MM-DD's last digit
    std::basic_string_view<Char> description;  // of the list
    // The list gives no description, and the file's archive is asked for one.
    bool describedFromArchive = false;
};

class ListEntries {
public:
    // Resets what the stream holds of the area before; keeps the last name.
    void startArea();

    // Reads every line of `list` (a LineSource or a ListChunk) and hands `visit` its
    // record, as ListEntry<char> for a line of ASCII and ListEntry<char32_t> else.
    template <typename Lines, typename Visit>
    void read(Lines& list, const AreaListing& area, Visit&& visit) {
        beginLines(area);
        while (list.next(raw_)) {
            readLine(raw_, area, visit);
        }
    }
    // One line of bytes as it came from the list; beginLines() first.
    template <typename Visit>
    void readLine(std::string_view bytes, const AreaListing& area, Visit&& visit) {
        if (decodeLine(bytes, area)) {
            visit(take(std::string_view(raw_), area));
        } else {
            visit(take(std::u32string_view(line_), area));
        }
    }
    void beginLines(const AreaListing& area);

    // With unlisted = show, after the list: the entries of the files no entry named,
    // in name order.
    template <typename Visit>
    void readUnlisted(const AreaListing& area, Visit&& visit) {
        for (const AreaFile* file : unlistedFiles(area)) {
            visit(takeUnlisted(*file, area));
        }
    }

    // With descriptions = archive: the lines of the entry's description from its
    // archive; empty where the list gives the description or the archive none.
    template <typename Char>
    const std::vector<std::u32string>& archiveLines(const ListEntry<Char>& entry,
                                                    const AreaListing& area);

    // The name of the last entry that `list` shows; none when it shows none. Reads it
    // to its end.
    std::optional<std::u32string> findLastEntryName(LineSource& list, const AreaListing& area);
    // With descriptions = archive: the files whose archives the page asks for a
    // description. Reads `list` to its end.
    std::vector<const AreaFile*> findFilesToDescribe(LineSource& list, const AreaListing& area);

    // A chunk of a list: what the stream carries into it, then its lines read past.
    void skimChunk(ListChunk& chunk, const AreaListing& area);
    // Goes on from what the stream carried into `chunk`.
    void resumeChunk(const ListChunk& chunk) { state_ = chunk.before; }

    int entryCount() const { return state_.entryCount; }
    // What the entries of the list read last share, learned from its start (lenient
    // reading of a list file only).
    const ListShape& shape() const { return shape_; }
    // The name shown last (empty before the first entry of the run).
    const std::u32string& lastEntryName() const { return state_.lastEntryName; }
    // Goes on as if an earlier area had ended with `name`.
    void continueAfter(std::u32string name) { state_.lastEntryName = std::move(name); }

private:
    // Colour codes, decoding and letter case; true: the line is ASCII, in raw_.
    bool decodeLine(std::string_view bytes, const AreaListing& area);
    template <typename Char>
    ListEntry<Char> take(std::basic_string_view<Char> line, const AreaListing& area);
    template <typename Char>
    void cutEntry(std::basic_string_view<Char> line, const AreaListing& area,
                  ListEntry<Char>& entry);
    template <typename Char>
    void takeEntry(ListEntry<Char>& entry, const AreaListing& area);
    // Counts an entry shown, names it the last one and decides its separator.
    template <typename Char>
    void countShown(ListEntry<Char>& entry, const AreaListing& area);
    template <typename Char>
    void takeDetails(ListEntry<Char>& entry, const AreaListing& area);
    ListEntry<char32_t> takeUnlisted(const AreaFile& file, const AreaListing& area);
    // A name of the line read last, as the list spells it.
    template <typename Char>
    std::basic_string_view<Char> spelled(std::basic_string_view<Char> name) const;
    std::vector<const AreaFile*> unlistedFiles(const AreaListing& area) const;

    // Reads the start of the area's list for its shape, once a list.
    void learnShape(const AreaListing& area);

    ListLineState state_;
    ListShape shape_;
    std::filesystem::path shapeOf_;  // the list the shape was learned from
    // Buffers reused from line to line.
    std::string raw_;
    std::u32string line_;
    // The line as the list spells it, where it is lower-cased and names are looked up.
    bool spellingKept_ = false;
    std::string spelledRaw_;
    std::u32string spelledLine_;
    std::string diskSize_;
    std::u32string unlistedName_;
    // Kept from chunk to chunk of a list, made only for an encoding other than Auto.
    std::unique_ptr<ListLineDecoder> decoder_;
    ListEncoding decoderEncoding_ = ListEncoding::Auto;
    std::vector<std::u32string> archiveLines_;
    // With `unlisted = show`: the files the list's entries named.
    std::unordered_set<const AreaFile*> named_;
};

}  // namespace kolvane
