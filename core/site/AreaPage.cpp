/*
 * Writes the entries of an area as HTML, or only tells them to a sink. Whichever source the lines
 * come from, entries_ reads them and calls back with each one; write() picks the markup by the
 * kind of line, and tellEntry() passes the fields on as UTF-8. A whole list goes through
 * writeAreaEntries(), while a list in chunks goes through writeChunk() and ends with
 * writeUnlistedEntries(), which continues from the state of the last chunk. Both ways share the
 * link markup that setVirtualPath() prepares.
 */
#include "core/site/AreaPage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/site/ColouredText.h"
#include "core/text/TextCodec.h"
#include "core/writing/DownloadTime.h"

namespace kolvane {

namespace {

template <typename Char>
using Text = std::basic_string_view<Char>;

// Hands `use` the field's text in its own width: the file's on disk or the list's.
template <typename Char, typename Use>
void withText(const EntryDetail<Char>& field, Use&& use) {
    // The two texts may differ in character type, so the callable must be generic; it is compiled
    // for each type it meets.
    if (field.from == FieldOrigin::Disk) {
        use(field.disk);
    } else {
        use(field.listed);
    }
}

// The markup of the download time cells, after the size cell: what goes before the
// first time, and after each time up to the next (or to the end of the cells), so
// that the cells take one piece of markup each.
constexpr std::string_view TimeCell = "<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\"><B>";
constexpr std::string_view BeforeSpeed = "</B> Min. At ";
constexpr std::string_view BetweenCells = "</FONT></TD>\r\n";
constexpr std::string_view AfterCells = "</FONT></TD></TR><PRE>\r\n";
constexpr size_t LongestAfterTime = [] {
    size_t name = 0;
    for (const LineSpeed& speed : LineSpeeds) {
        name = std::max(name, speed.name.size());
    }
    // Taking the name length from LineSpeeds lets a longer speed name enlarge the buffers by
    // itself.
    return BeforeSpeed.size() + name +
           std::max(BetweenCells.size() + TimeCell.size(), AfterCells.size());
}();

// The markup after a time, padded to the longest so that it is copied in one move of a
// fixed size.
struct AfterTime {
    std::array<char, LongestAfterTime> bytes{};
    size_t size = 0;
};

const std::array<AfterTime, LineSpeeds.size()> AfterTimes = [] {
    std::array<AfterTime, LineSpeeds.size()> after;
    for (size_t i = 0; i < LineSpeeds.size(); ++i) {
        std::string text = std::string(BeforeSpeed) + std::string(LineSpeeds[i].name);
        // The last speed gets the end of the row, the others the start of the next cell. Both fit
        // into the array, as LongestAfterTime allows for the longer of the two endings.
        text += i + 1 < LineSpeeds.size() ? std::string(BetweenCells) + std::string(TimeCell)
                                          : std::string(AfterCells);
        std::copy(text.begin(), text.end(), after[i].bytes.begin());
        after[i].size = text.size();
    }
    return after;
}();

}  // namespace

// A chunk of a list repeats the virtual path of every chunk before it.
void AreaPage::setVirtualPath(const AreaListing& area) {
    // The markup is rebuilt only when the path changes. The flag makes the first call build it
    // even for an empty path, which the comparison alone could take for unchanged.
    if (!virtualPathSet_ || virtualPathOf_ != area.virtualPath) {
        const std::string virtualPath = PageWriter::pageText(area.virtualPath);
        linkOpen_ = "<A HREF=\"" + virtualPath;
        // Ends the first link and opens a second one with the same path, so it belongs between the
        // two copies of the link target.
        linkAgain_ = "\">\r\n<A HREF=\"" + virtualPath;
        virtualPathOf_ = area.virtualPath;
        virtualPathSet_ = true;
    }
}

int AreaPage::writeAreaEntries(LineSource& list, PageWriter& page, const AreaListing& area) {
    return writeAll(list, page, area);
}

int AreaPage::writeAreaEntries(ListChunk& lines, PageWriter& page, const AreaListing& area) {
    // A chunk can be gone through more than once, for instance told to a sink and then written, so
    // each pass starts at its first line.
    lines.rewind();
    return writeAll(lines, page, area);
}

template <typename Lines>
int AreaPage::writeAll(Lines& list, PageWriter& page, const AreaListing& area) {
    // The link markup and the fresh state of entries_ must be in place before read(), which calls
    // write() while it runs. The unlisted files come last, when the names in the list are known.
    setVirtualPath(area);
    entries_.startArea();
    entries_.read(list, area, [&](const auto& line) { write(line, page, area); });
    return writeUnlistedEntries(page, area);
}

void AreaPage::tellAreaEntries(LineSource& list, const AreaListing& area, EntrySink& sink) {
    tellAll(list, area, sink);
}

void AreaPage::tellAreaEntries(ListChunk& lines, const AreaListing& area, EntrySink& sink) {
    lines.rewind();
    tellAll(lines, area, sink);
}

template <typename Lines>
void AreaPage::tellAll(Lines& list, const AreaListing& area, EntrySink& sink) {
    entries_.startArea();
    auto tell = [&](const auto& line) {
        // Continuation lines are not told on this path, so the sink gets each shown entry with its
        // own description line only.
        if (line.kind == LineKind::Entry && line.shown) {
            // The empty view has a null data pointer, by which tellEntry() falls back to the
            // description in the list.
            tellEntry(line, {}, sink);
        }
    };
    entries_.read(list, area, tell);
    entries_.readUnlisted(area, tell);
}

void AreaPage::writeChunk(ListChunk& chunk, PageWriter& page, const AreaListing& area) {
    setVirtualPath(area);
    // Takes the place of startArea(), which would begin the area afresh instead of going on from
    // the chunks before. The unlisted files are left out here, since they may follow the last
    // chunk only.
    entries_.resumeChunk(chunk);
    chunk.rewind();
    entries_.readChunk(chunk, area, [&](const auto& line) { write(line, page, area); });
}

int AreaPage::writeUnlistedEntries(PageWriter& page, const AreaListing& area) {
    // After writeAll() this finds the path unchanged and does nothing; a direct call needs it,
    // because unlisted entries are written with the same link markup.
    setVirtualPath(area);
    // With the names and the paragraph the last chunk ended with.
    entries_.readUnlisted(area, [&](const auto& line) { write(line, page, area); });
    return entries_.entryCount();
}

template <typename Char>
void AreaPage::write(const ListEntry<Char>& line, PageWriter& page, const AreaListing& area) {
    switch (line.kind) {
        case LineKind::Continuation:
            if (line.shown) {
                writeText(line.text, line.colours, page);
                // Continuation text outside an entry appears on the page but is not told, as the
                // sink would add it to the entry it was told last.
                if (line.ofEntry) {
                    tellContinuation(line.text, area);
                }
            }
            return;
        case LineKind::Text:
            writeText(line.text, line.colours, page);
            return;
        case LineKind::Blank:
            page.markupLine(EntryCloserLine);
            return;
        case LineKind::Entry:
            // A hidden entry writes nothing, not even the closer for the entry before it.
            if (line.shown) {
                writeEntry(line, page, area);
            }
            return;
    }
}

template <typename Char>
void AreaPage::writeText(std::basic_string_view<Char> text, const LineColours<Char>& colours,
                         PageWriter& page) {
    writeColouredText(page, text, colours);
    page.endLine();
}

template <typename Char>
void AreaPage::writeEntry(const ListEntry<Char>& entry, PageWriter& page, const AreaListing& area) {
    // The closer goes out at the start of the next entry and not at the end of its own, because
    // continuation lines may still follow the description.
    page.markupLine(EntryCloserLine);
    if (entry.separated) {
        page.markupLine("<hr>");
    }
    writeEntryHead(entry, page);
    if (entry.detailCells) {
        writeDetailCells(entry, page, area);
    }
    // Lines from the archive, where there are any, replace the description in the list: the first
    // becomes the description and the others follow as text lines without colours.
    const std::vector<std::u32string>& archive = entries_.archiveLines(entry, area);
    if (archive.empty()) {
        writeDescription(entry.description, entry.colours, page);
    } else {
        writeDescription(Text<char32_t>(archive.front()), {}, page);
    }
    // Told before the remaining archive lines, since the sink adds each continuation to the entry
    // told last.
    if (area.entrySink != nullptr) {
        tellEntry(entry, archive.empty() ? Text<char32_t>() : Text<char32_t>(archive.front()),
                  *area.entrySink);
    }
    for (size_t line = 1; line < archive.size(); ++line) {
        writeText(Text<char32_t>(archive[line]), {}, page);
        tellContinuation(Text<char32_t>(archive[line]), area);
    }
}

template <typename Char>
void AreaPage::tellEntry(const ListEntry<Char>& entry, std::u32string_view archiveLine,
                         EntrySink& sink) {
    ListedEntry told;
    told.number = entry.number;
    // For wide text utf8() returns a view into the buffer it is given, so the four fields need a
    // buffer each; a shared one would be overwritten before the sink sees it.
    told.name = utf8(entry.name, sinkTexts_[0]);
    withText(entry.size, [&](auto size) { told.sizeField = utf8(size, sinkTexts_[1]); });
    withText(entry.siteDate, [&](auto date) { told.dateText = utf8(date, sinkTexts_[2]); });
    // The test is for a null pointer and not for an empty view: an archive whose first line is
    // blank gives a view of length 0 with a valid pointer, and that blank line is what the sink
    // gets.
    told.description = archiveLine.data() == nullptr ? utf8(entry.description, sinkTexts_[3])
                                                     : utf8(archiveLine, sinkTexts_[3]);
    sink.entry(told);
}

template <typename Char>
void AreaPage::tellContinuation(std::basic_string_view<Char> text, const AreaListing& area) {
    if (area.entrySink != nullptr) {
        // Uses the buffer of the entry's name again, so a sink must copy whatever it keeps beyond
        // a call.
        area.entrySink->continuation(utf8(text, sinkTexts_[0]));
    }
}

// ASCII lines are UTF-8 already.
template <typename Char>
std::string_view AreaPage::utf8(std::basic_string_view<Char> text, std::string& buffer) {
    // Narrow text comes back as a view of itself with the buffer untouched; wide text comes back
    // as a view of the buffer, good until the buffer is used again.
    if constexpr (std::is_same_v<Char, char>) {
        return text;
    } else {
        buffer.clear();
        for (char32_t c : text) {
            appendUtf8(buffer, c);
        }
        return buffer;
    }
}

// The anchor, the two links to the file and its name; an entry marked offline has
// its name without links.
template <typename Char>
void AreaPage::writeEntryHead(const ListEntry<Char>& entry, PageWriter& page) {
    page.markup("<A NAME=\"");
    page.number(entry.number);
    // Adjacent lines of fixed markup go out in one piece.
    page.markup(
        "\"></A><TABLE WIDTH=\"100%\" CELLSPADDING=0 CELLSPACING=0 BORDER=3>\r\n"
        "<TR>\r\n"
        "<TD WIDTH=\"20%\" ROWSPAN=4>");
    if (entry.offline) {
        page.markup("\r\n<FONT FACE=ARIAL SIZE=3><B>");
        page.listText(entry.name);
        page.markup(
            "</B> (offline)</FONT></TD>\r\n"
            "<TR>\r\n");
        return;
    }
    page.markup(linkOpen_);
    // Where linkFile is set, its name goes into both links, while the text shown stays the name in
    // the list.
    if (entry.linkFile != nullptr) {
        page.linkTargetTwice(std::u32string_view(entry.linkFile->name), linkAgain_);
    } else {
        page.linkTargetTwice(entry.name, linkAgain_);
    }
    page.markup("\"><FONT FACE=ARIAL SIZE=3><B>");
    page.listText(entry.name);
    page.markup(
        "</B></FONT></A></TD>\r\n"
        "<TR>\r\n");
}

template <typename Char>
void AreaPage::writeDetailCells(const ListEntry<Char>& entry, PageWriter& page,
                                const AreaListing& area) {
    // Nested because date and size each come from the disk or the list on their own, so their
    // character types can differ.
    withText(entry.date, [&](auto date) {
        withText(entry.size, [&](auto size) { writeDetailCells(date, size, page, area); });
    });
}

// Date, size and the four download times.
template <typename DateChar, typename SizeChar>
void AreaPage::writeDetailCells(std::basic_string_view<DateChar> date,
                                std::basic_string_view<SizeChar> size, PageWriter& page,
                                const AreaListing& area) {
    page.markup(
        "<TD VALIGN=TOP><TABLE WIDTH=\"100%\"cellpadding=0 cellspacing=0 border=1><TR>\r\n"
        "<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Date: <B>");
    page.listText(date);
    page.markup(
        "</B></FONT></TD>\r\n"
        "<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Size: <B>");
    page.listText(size);
    page.markup(
        "</B> Bytes.</FONT></TD>\r\n<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\"><B>");
    const double sizeNumber = sizeValue(size);
    const auto tenths = lineSpeedTenths(sizeNumber);
    // The four cells in one piece.
    constexpr size_t Longest = LineSpeeds.size() * (DownloadTimeRoom + LongestAfterTime);
    // The cells are written straight into the writer's block, so even the smallest block must hold
    // them at their longest.
    static_assert(Longest <= PageWriter::SmallestBlock);
    const auto writeCells = [&](char* out) {
        for (size_t i = 0; i < LineSpeeds.size(); ++i) {
            out = writeDownloadTime(out, tenths[i], sizeNumber < 0, area.decimalMark);
            // Copies the full padded length but moves on by the real size, so the next time
            // overwrites the padding. Behind the last cell the padding lies past the returned end,
            // which is why Longest counts the full length for every speed.
            std::memcpy(out, AfterTimes[i].bytes.data(), LongestAfterTime);
            out += AfterTimes[i].size;
        }
        return out;
    };
    // Only with an ASCII decimal mark are the cells written in place as markup; with any other
    // mark they are built in a local buffer and go through text().
    if (area.decimalMark < 0x80) {
        page.markupInPlace(Longest, writeCells);
    } else {
        char cells[Longest];
        page.text(std::string_view(cells, static_cast<size_t>(writeCells(cells) - cells)));
    }
}

template <typename Char>
void AreaPage::writeDescription(std::basic_string_view<Char> description,
                                const LineColours<Char>& colours, PageWriter& page) {
    // The preformatted block stays open here, so that the continuation lines written after the
    // description fall inside it and keep their spacing.
    page.markup("<TR><TD COLSPAN=10><FONT SIZE=\"3\"><B><PRE><center>\r\n");
    writeColouredText(page, description, colours);
    page.endLine();
}

}  // namespace kolvane
