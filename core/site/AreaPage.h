// The file entries of an area page: writes the records of the list's entry stream as
// HTML, and tells the site's extras the entries it shows.
#pragma once

#include <string>
#include <string_view>

#include "core/lists/ListChunk.h"
#include "core/lists/ListEntries.h"
#include "core/text/LineSource.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

// The fixed line written before every entry and for every blank line; it closes what
// the entry before it left open.
inline constexpr const char* EntryCloserLine = "</center></FONT></B></tr></td></table></table><p>";

// One page writer serves every area of a run: the stream carries the name of the entry
// shown last from area to area, since it decides the separator before the next area's
// first entry.
class AreaPage {
public:
    // Reads `list` to its end and writes every entry to `page`; returns the number
    // of entries.
    int writeAreaEntries(LineSource& list, PageWriter& page, const AreaListing& area);
    // The same for a list read whole into `lines` before.
    int writeAreaEntries(ListChunk& lines, PageWriter& page, const AreaListing& area);
    // Tells `sink` every entry writeAreaEntries would write, without the descriptions
    // of archives, and writes nothing. Reads `list` to its end.
    void tellAreaEntries(LineSource& list, const AreaListing& area, EntrySink& sink);
    void tellAreaEntries(ListChunk& lines, const AreaListing& area, EntrySink& sink);

    // A list cut into chunks, written as writeAreaEntries writes it: beginChunks(),
    // then skimChunk() for every chunk in order, which settles what the stream carries
    // into it and writes nothing; then writeChunk() for each, in any order and by any
    // page. The page that skimmed ends as writeAreaEntries leaves it.
    void beginChunks() { entries_.startArea(); }
    void skimChunk(ListChunk& chunk, const AreaListing& area) { entries_.skimChunk(chunk, area); }
    void writeChunk(ListChunk& chunk, PageWriter& page, const AreaListing& area);
    int entryCount() const { return entries_.entryCount(); }
    // With `unlisted = show`: after the last chunk, by the page that skimmed them, the
    // entries of the files no entry named; returns the number of entries.
    int writeUnlistedEntries(PageWriter& page, const AreaListing& area);

    // The name shown last (empty before the first entry of the run).
    const std::u32string& lastEntryName() const { return entries_.lastEntryName(); }
    // Goes on as if an earlier area had ended with `name`.
    void continueAfter(std::u32string name) { entries_.continueAfter(std::move(name)); }

private:
    template <typename Lines>
    int writeAll(Lines& list, PageWriter& page, const AreaListing& area);
    template <typename Lines>
    void tellAll(Lines& list, const AreaListing& area, EntrySink& sink);
    void setVirtualPath(const AreaListing& area);
    template <typename Char>
    void write(const ListEntry<Char>& line, PageWriter& page, const AreaListing& area);
    template <typename Char>
    void writeEntry(const ListEntry<Char>& entry, PageWriter& page, const AreaListing& area);
    template <typename Char>
    void writeText(std::basic_string_view<Char> text, const LineColours<Char>& colours,
                   PageWriter& page);
    template <typename Char>
    void writeEntryHead(const ListEntry<Char>& entry, PageWriter& page);
    template <typename Char>
    void writeDetailCells(const ListEntry<Char>& entry, PageWriter& page, const AreaListing& area);
    template <typename DateChar, typename SizeChar>
    void writeDetailCells(std::basic_string_view<DateChar> date,
                          std::basic_string_view<SizeChar> size, PageWriter& page,
                          const AreaListing& area);
    template <typename Char>
    void writeDescription(std::basic_string_view<Char> description,
                          const LineColours<Char>& colours, PageWriter& page);
    // Tells the site's extras the entry as the page shows it.
    template <typename Char>
    void tellEntry(const ListEntry<Char>& entry, std::u32string_view archiveLine, EntrySink& sink);
    template <typename Char>
    void tellContinuation(std::basic_string_view<Char> text, const AreaListing& area);
    template <typename Char>
    std::string_view utf8(std::basic_string_view<Char> text, std::string& buffer);

    ListEntries entries_;
    // The markup before each of an entry's two links, up to the file's name: with
    // the virtual path as the page writes it.
    std::string linkOpen_;
    std::string linkAgain_;
    std::string virtualPathOf_;
    bool virtualPathSet_ = false;
    std::string sinkTexts_[4];
};

}  // namespace kolvane
