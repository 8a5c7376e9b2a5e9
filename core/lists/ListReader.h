// Turns the lines of one area's list file into the file entries of its page.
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
#include "core/writing/PageWriter.h"

namespace kolvane {

// The fixed line written before every entry and for every blank line; it closes what
// the entry before it left open.
inline constexpr const char* EntryCloserLine = "</center></FONT></B></tr></td></table></table><p>";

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

// One reader serves every area of a run: the name of the entry written last is
// carried from area to area, since it decides the separator before the next area's
// first entry.
class ListReader {
public:
    // Reads `list` to its end and writes every entry to `page`; returns the number
    // of entries.
    int writeAreaEntries(LineSource& list, PageWriter& page, const AreaListing& area);

    // The name of the last entry of `list` that writeAreaEntries would write, read by
    // the same rules; none when it would write no entry. Reads `list` to its end and
    // writes nothing.
    std::optional<std::u32string> findLastEntryName(LineSource& list, const AreaListing& area);

    // With descriptions = archive: the files whose archives writeAreaEntries would read
    // for a description, by the same rules. Reads `list` to its end and writes nothing.
    std::vector<const AreaFile*> findFilesToDescribe(LineSource& list, const AreaListing& area);

    // A list cut into chunks, written as writeAreaEntries writes it: beginChunks(),
    // then skimChunk() for every chunk in order, which settles what the reader carries
    // into it and writes nothing; then writeChunk() for each, in any order and by any
    // reader. The reader that skimmed ends as writeAreaEntries leaves it.
    void beginChunks() { startArea(); }
    void skimChunk(ListChunk& chunk, const AreaListing& area);
    void writeChunk(ListChunk& chunk, PageWriter& page, const AreaListing& area);
    int entryCount() const { return state_.entryCount; }
    // With `unlisted = show`: after the last chunk, by the reader that skimmed them, the
    // entries of the files no entry named; returns the number of entries.
    int writeUnlistedEntries(PageWriter& page, const AreaListing& area);

    // The name written last (empty before the first entry of the run).
    const std::u32string& lastEntryName() const { return state_.lastEntryName; }
    // Goes on as if an earlier area had ended with `name`.
    void continueAfter(std::u32string name) { state_.lastEntryName = std::move(name); }

private:
    // The fields of one entry line, however they were cut.
    template <typename Char>
    struct EntryFields {
        std::basic_string_view<Char> name;
        std::basic_string_view<Char> sizeField;
        std::basic_string_view<Char> dateField;
        std::basic_string_view<Char> description;
        // The date field with the column after it, which holds the last digit of a
        // YYYY-MM-DD date in the columns of the list formats.
        std::basic_string_view<Char> wideDate;
    };

    // One line as the area's reading takes it.
    template <typename Char>
    struct ReadLine {
        LineKind kind;
        std::basic_string_view<Char> carried;  // of a continuation or text line
        EntryFields<Char> entry;
    };

    // Resets what the reader holds of the area before.
    void startArea();
    // Hands every line of `list` to `visit` decoded and in the area's letter case, as
    // bytes when it is ASCII. Writing and looking up the last entry both read here.
    template <typename Lines, typename Visit>
    void readLines(Lines& list, const AreaListing& area, Visit&& visit);
    void setVirtualPath(const AreaListing& area);
    template <typename Char>
    ReadLine<Char> readLine(std::basic_string_view<Char> line, const AreaListing& area);
    // A name of the line read last, as the list spells it.
    template <typename Char>
    std::basic_string_view<Char> spelled(std::basic_string_view<Char> name) const;
    // The file of an entry in the area's files folder, and whether the entry is left
    // out because it has none. With unlisted = show the file counts as named.
    template <typename Char>
    const AreaFile* fileOf(const EntryFields<Char>& entry, const AreaListing& area, bool& hidden);
    // Counts an entry that is shown and names it the last one; whether a separator goes
    // before it.
    template <typename Char>
    bool countShownEntry(std::basic_string_view<Char> name, const AreaListing& area);
    template <typename Char>
    void writeLine(std::basic_string_view<Char> line, PageWriter& page, const AreaListing& area);
    // What a line does to the state of the reader, as writeLine changes it.
    template <typename Char>
    void skimLine(std::basic_string_view<Char> line, const AreaListing& area);
    // Takes an entry: its file, or none; whether it is left out; for an entry shown,
    // its number and whether a separator goes before it.
    template <typename Char>
    const AreaFile* takeEntry(const EntryFields<Char>& entry, const AreaListing& area,
                              bool& separated);
    template <typename Char>
    void writeText(std::basic_string_view<Char> text, PageWriter& page);
    template <typename Char>
    void writeEntry(const EntryFields<Char>& entry, PageWriter& page, const AreaListing& area);
    // An entry taken and shown, with its file, or none.
    template <typename Char>
    void writeShownEntry(const EntryFields<Char>& entry, const AreaFile* file, bool separated,
                         PageWriter& page, const AreaListing& area);
    // The files of the files folder that no entry of the list named, in name order.
    std::vector<const AreaFile*> unlistedFiles(const AreaListing& area) const;
    // An unlisted file's name as the page writes it.
    std::u32string unlistedName(const AreaFile& file, const AreaListing& area) const;
    template <typename Char>
    void writeEntryHead(std::basic_string_view<Char> name, const AreaFile* file, bool offline,
                        PageWriter& page);
    // The detail cells, from the list or from the file in the files folder.
    template <typename Char>
    void writeEntryDetails(const EntryFields<Char>& entry, const AreaFile* file, PageWriter& page,
                           const AreaListing& area);
    template <typename DateChar, typename SizeChar>
    void writeDetailCells(std::basic_string_view<DateChar> date,
                          std::basic_string_view<SizeChar> size, PageWriter& page,
                          const AreaListing& area);
    template <typename Char>
    void writeDescription(std::basic_string_view<Char> description, PageWriter& page);
    // Tells the site's extras the entry as the page shows it.
    template <typename Char>
    void tellSite(const EntryFields<Char>& entry, const AreaFile* file, const AreaListing& area);
    template <typename Char, typename SizeChar, typename DateChar>
    void tellEntry(const EntryFields<Char>& entry, std::basic_string_view<SizeChar> size,
                   std::basic_string_view<DateChar> date, EntrySink& sink);
    template <typename Char>
    void tellContinuation(std::basic_string_view<Char> text, const AreaListing& area);
    template <typename Char>
    std::string_view utf8(std::basic_string_view<Char> text, std::string& buffer);

    ListLineState state_;
    // Buffers reused from line to line.
    std::string raw_;
    std::u32string line_;
    // The line as the list spells it, where it is lower-cased and names are looked up.
    bool spellingKept_ = false;
    std::string spelledRaw_;
    std::u32string spelledLine_;
    std::string virtualPath_;  // as the page writes it
    std::string virtualPathOf_;
    bool virtualPathSet_ = false;
    // Kept from chunk to chunk of a list, made only for an encoding other than Auto.
    std::unique_ptr<ListLineDecoder> decoder_;
    ListEncoding decoderEncoding_ = ListEncoding::Auto;
    std::string sinkTexts_[4];
    // The lines the entry written last took from its archive; none where its list
    // gave the description.
    std::vector<std::u32string> archiveLines_;
    // With `unlisted = show`: the files the list's entries named.
    std::unordered_set<const AreaFile*> named_;
    bool unlistedEntry_ = false;  // the entry being written is one of no list
};

}  // namespace kolvane
