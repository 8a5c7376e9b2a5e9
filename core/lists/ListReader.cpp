/*
 * Turns each line of a list into page output in one pass: a line is decoded and lower-cased, cut
 * into fields by the exact or the lenient reading, matched to a file of the files folder, then
 * written as an entry, a continuation, text or a closer line. What one line means for the next
 * lives in `state_`: the entry number, the last name shown, whether the current entry is left out
 * and whether the sink is still owed its continuations. Looking up the last entry, finding the
 * files to describe and skimming chunks run through the same line reading as writing, so they
 * agree with the page. The entries of unlisted files come last, since `named_` is complete only
 * after every line is read. The string views handed about point into buffers that the next line
 * overwrites, so whatever has to outlive its line is copied.
 */
#include "core/lists/ListReader.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "core/lists/ArchiveDescription.h"
#include "core/lists/ArchiveText.h"
#include "core/text/AsciiCase.h"
#include "core/text/ColourCodes.h"
#include "core/text/ListEncoding.h"
#include "core/text/TextCodec.h"
#include "core/writing/DownloadTime.h"

namespace kolvane {

namespace {

// Lines are handled in their own width: bytes for the many lines that are plain
// ASCII, UTF-32 for the others; the rules are the same for both.
template <typename Char>
using Text = std::basic_string_view<Char>;

// Ten passes over 13 columns leave a name at least its first three columns, blank or not.
constexpr int NameTrims = 10;

template <typename Char>
Text<Char> fileName(Text<Char> line) {
    // Each pass takes one blank off the end. "A.ZIP" followed by eight blanks goes from 13 down to
    // 5 in eight passes, and the last two meet the "P" and change nothing. "A" followed by twelve
    // blanks stops at 3 and keeps two of them. `held` keeps the index inside a line shorter than
    // the name columns.
    size_t length = NameColumns;
    for (int i = 0; i < NameTrims; ++i) {
        const size_t held = std::min(length, line.size());
        if (held > 0 && line[held - 1] == Char(' ')) {
            --length;
        }
    }
    return line.substr(0, std::min(length, line.size()));
}

// Compares the first five characters, case included. "GAMES1.ZIP" and "GAMES2.ZIP" are alike,
// "GAMES.ZIP" and "GAMEX.ZIP" are not. A name shorter than five is alike only to one with the same
// characters and the same length.
template <typename Char>
bool startsAlike(std::u32string_view a, Text<Char> b) {
    a = a.substr(0, 5);
    b = b.substr(0, 5);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char32_t x, Char y) { return x == static_cast<char32_t>(y); });
}

// Empty text counts as blank, so an entry whose line ends before the description column is one an
// archive may describe.
template <typename Char>
bool isBlank(Text<Char> text) {
    return std::all_of(text.begin(), text.end(),
                       [](Char c) { return c == Char(' ') || c == Char('\t'); });
}

// Empty text has no digit; a detail field that is empty or holds only something like "---"
// therefore gives way to the file on disk.
template <typename Char>
bool hasDigit(Text<Char> text) {
    return std::any_of(text.begin(), text.end(),
                       [](Char c) { return c >= Char('0') && c <= Char('9'); });
}

}  // namespace

Status openList(LineSource& source, const std::filesystem::path& list, const ListReading& reading) {
    return source.open(list, reading.read == ReadMode::Lenient ? LineSource::CtrlZ::Skipped
                                                               : LineSource::CtrlZ::EndsTheFile);
}

// `lastEntryName` is left alone on purpose: the first entry of the next area is compared with it.
// `named_` must be emptied, as its pointers belong to the files folder of the area before.
void ListReader::startArea() {
    named_.clear();
    state_.entryCount = 0;
    state_.entrySeen = false;
    state_.hiding = false;
    state_.entryOpen = false;
}

// `Lines` is a LineSource or a ListChunk; all it needs is next(). The view given to `visit` is
// good for that one call.
template <typename Lines, typename Visit>
void ListReader::readLines(Lines& list, const AreaListing& area, Visit&& visit) {
    const bool lower = area.reading.letterCase == LetterCase::Lower;
    // Every list encoding keeps ASCII as it is, so only other lines need the decoder.
    if (area.reading.encoding != ListEncoding::Auto &&
        (!decoder_ || decoderEncoding_ != area.reading.encoding)) {
        decoder_ = std::make_unique<ListLineDecoder>(area.reading.encoding);
        decoderEncoding_ = area.reading.encoding;
    }
    // Null for Auto even when `decoder_` still holds one from an earlier area.
    ListLineDecoder* const decoder =
        area.reading.encoding != ListEncoding::Auto ? decoder_.get() : nullptr;
    // A name is looked up in the files folder as the list spells it.
    spellingKept_ = lower && area.files != nullptr;
    const bool dropCodes = area.reading.read == ReadMode::Lenient;
    while (list.next(raw_)) {
        // Codes go before the ASCII test and before the spelling is copied. spelled() relies on
        // both copies of the line having the same offsets, so nothing may be removed from only one
        // of them later.
        if (dropCodes) {
            dropColourCodes(raw_);
        }
        if (isAscii(raw_)) {
            if (lower) {
                if (spellingKept_) {
                    // The copy has to be taken before the line is lower-cased in place.
                    spelledRaw_.assign(raw_);
                }
                toLowerCaseAscii(raw_);
            }
            visit(Text<char>(raw_));
        } else {
            if (decoder) {
                decoder->decode(raw_, line_);
            } else {
                decodeListLine(raw_, line_);
            }
            if (lower) {
                if (spellingKept_) {
                    spelledLine_.assign(line_);
                }
                toLowerCase(line_);
            }
            visit(Text<char32_t>(line_));
        }
    }
}

// Lower-casing keeps every character in its place, so the name stands at the same
// place in the line as the list spells it.
template <typename Char>
std::basic_string_view<Char> ListReader::spelled(std::basic_string_view<Char> name) const {
    // `name` must be a view into the buffer of the current line: `raw_` for bytes, `line_` for
    // UTF-32. Its distance from the start of that buffer is used as the offset into the kept copy,
    // so a name starting 2 characters in is cut from 2 characters in there too.
    if (!spellingKept_) {
        return name;
    }
    if constexpr (std::is_same_v<Char, char>) {
        return Text<char>(spelledRaw_)
            .substr(static_cast<size_t>(name.data() - raw_.data()), name.size());
    } else {
        return Text<char32_t>(spelledLine_)
            .substr(static_cast<size_t>(name.data() - line_.data()), name.size());
    }
}

// A chunk of a list repeats the virtual path of every chunk before it.
void ListReader::setVirtualPath(const AreaListing& area) {
    // The flag is needed besides the comparison: an empty path equals the initial
    // `virtualPathOf_`, and would otherwise count as converted before any path was.
    if (!virtualPathSet_ || virtualPathOf_ != area.virtualPath) {
        virtualPath_ = PageWriter::pageText(area.virtualPath);
        virtualPathOf_ = area.virtualPath;
        virtualPathSet_ = true;
    }
}

int ListReader::writeAreaEntries(LineSource& list, PageWriter& page, const AreaListing& area) {
    setVirtualPath(area);
    startArea();
    readLines(list, area, [&](auto line) { writeLine(line, page, area); });
    return writeUnlistedEntries(page, area);
}

// Relies on fileOf() having filled `named_` from this same `area.files`, because files are told
// apart by address.
std::vector<const AreaFile*> ListReader::unlistedFiles(const AreaListing& area) const {
    std::vector<const AreaFile*> files;
    if (area.reading.unlisted != UnlistedFiles::Show || area.files == nullptr) {
        return files;
    }
    const std::string listName = area.list.filename().native();
    area.files->forEach([&](const AreaFile& file) {
        if (file.folder || file.diskName.starts_with('.') || named_.contains(&file)) {
            return;
        }
        std::error_code notSame;
        // The cheap name comparison comes first, so the file system is asked only about a file
        // called like the list. If that question fails, equivalent() returns false instead of
        // throwing, and the file is kept as an entry.
        if (!listName.empty() && file.diskName == listName &&
            std::filesystem::equivalent(area.files->pathOf(file), area.list, notSame)) {
            return;
        }
        files.push_back(&file);
    });
    // By name ignoring case, as a sysop's folder listing shows them.
    std::vector<std::pair<std::u32string, const AreaFile*>> keyed;
    // Each name is folded once here, not at every comparison of the sort.
    keyed.reserve(files.size());
    for (const AreaFile* file : files) {
        std::u32string folded = file->name;
        foldCase(folded);
        keyed.emplace_back(std::move(folded), file);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // Names that differ only in case have equal keys; the spelling on disk then decides, so
        // "README.TXT" comes before "readme.txt" whatever order the folder gave them in.
        return a.first != b.first ? a.first < b.first : a.second->name < b.second->name;
    });
    for (size_t i = 0; i < keyed.size(); ++i) {
        files[i] = keyed[i].second;
    }
    return files;
}

std::u32string ListReader::unlistedName(const AreaFile& file, const AreaListing& area) const {
    std::u32string name = file.name;
    if (area.reading.letterCase == LetterCase::Lower) {
        toLowerCase(name);
    }
    return name;
}

// These entries skip fileOf(), since their file is already known, and go straight to counting and
// writing. Their numbers go on from the last entry of the list.
int ListReader::writeUnlistedEntries(PageWriter& page, const AreaListing& area) {
    const std::vector<const AreaFile*> files = unlistedFiles(area);
    if (files.empty()) {
        return state_.entryCount;
    }
    // A reader that has only skimmed chunks has not set the path yet.
    setVirtualPath(area);
    // The names are the disk's, not the list's.
    spellingKept_ = false;
    // While this is set, details and link name come from the file, whatever the area's reading
    // says. It must be cleared again before list entries are written.
    unlistedEntry_ = true;
    for (const AreaFile* file : files) {
        const std::u32string name = unlistedName(*file, area);
        const EntryFields<char32_t> entry{name, {}, {}, {}, {}};
        // The last entry of the list may have been left out; that must not carry over to an entry
        // that is shown.
        state_.hiding = false;
        const bool separated = countShownEntry(entry.name, area);
        writeShownEntry(entry, file, separated, page, area);
    }
    unlistedEntry_ = false;
    return state_.entryCount;
}

// The state is saved before the chunk's first line and then moved on past its last. If the chunks
// before showed 40 entries, this one keeps a count of 40 and its first shown entry becomes number
// 41, whoever writes it.
void ListReader::skimChunk(ListChunk& chunk, const AreaListing& area) {
    chunk.before = state_;
    chunk.rewind();
    readLines(chunk, area, [&](auto line) { skimLine(line, area); });
}

void ListReader::writeChunk(ListChunk& chunk, PageWriter& page, const AreaListing& area) {
    setVirtualPath(area);
    // Replaces whatever this reader held. Afterwards `state_` is that of the end of this chunk,
    // which need not be the end of the list when chunks are written out of order.
    state_ = chunk.before;
    chunk.rewind();
    readLines(chunk, area, [&](auto line) { writeLine(line, page, area); });
}

// Uses fileOf() with a flag of its own instead of takeEntry(), so the lookup leaves
// `lastEntryName`, and with it the next separator, untouched.
std::optional<std::u32string> ListReader::findLastEntryName(LineSource& list,
                                                            const AreaListing& area) {
    startArea();
    std::u32string name;
    bool found = false;
    readLines(list, area, [&](auto line) {
        const auto read = readLine(line, area);
        if (read.kind != LineKind::Entry) {
            return;
        }
        bool hidden = false;
        fileOf(read.entry, area, hidden);
        if (!hidden) {
            // Copied, because the view is gone with the next line.
            name.assign(read.entry.name.begin(), read.entry.name.end());
            found = true;
        }
    });
    // Unlisted entries are written after the list's, so the last of them wins over any name found
    // above.
    if (const std::vector<const AreaFile*> unlisted = unlistedFiles(area); !unlisted.empty()) {
        name = unlistedName(*unlisted.back(), area);
        found = true;
    }
    // Drops the named files and the entry seen during the lookup, so that a later reading starts
    // fresh.
    startArea();
    return found ? std::optional<std::u32string>(std::move(name)) : std::nullopt;
}

std::vector<const AreaFile*> ListReader::findFilesToDescribe(LineSource& list,
                                                             const AreaListing& area) {
    startArea();
    std::vector<const AreaFile*> files;
    readLines(list, area, [&](auto line) {
        const auto read = readLine(line, area);
        if (read.kind != LineKind::Entry) {
            return;
        }
        bool hidden = false;
        const AreaFile* file = fileOf(read.entry, area, hidden);
        // An entry left out needs no test of its own: it has no file. The other conditions must
        // match those in writeShownEntry(), or archives would be read ahead in vain or one by one
        // while writing.
        if (file != nullptr && !file->folder && isBlank(read.entry.description)) {
            files.push_back(file);
        }
    });
    // An unlisted entry has no description of its own, so every one of them qualifies.
    for (const AreaFile* file : unlistedFiles(area)) {
        files.push_back(file);
    }
    startArea();
    return files;
}

template <typename Char>
ListReader::ReadLine<Char> ListReader::readLine(std::basic_string_view<Char> line,
                                                const AreaListing& area) {
    if (area.reading.read == ReadMode::Lenient) {
        const LenientLine<Char> read = readLenientLine(line, area.format, state_.entrySeen);
        if (read.kind != LineKind::Entry) {
            return {read.kind, read.carried, {}};
        }
        // Remembered in `state_` and not locally, so that a later chunk also knows an entry came
        // before it.
        state_.entrySeen = true;
        return {LineKind::Entry,
                {},
                {read.entry.name, read.entry.sizeField, read.entry.dateField,
                 read.entry.description, read.entry.dateField}};
    }
    const ClassifiedLine<Char> classified = classifyLine(line);
    if (classified.kind != LineKind::Entry) {
        return {classified.kind, classified.carried, {}};
    }
    EntryFields<Char> entry{fileName(line), {}, {}, {}, {}};
    const size_t d = static_cast<size_t>(descriptionColumn(area.format));
    if (hasDetailCells(area.format)) {
        // Columns are counted back from the description. Were `d` 32, the size would be columns 14
        // to 20, the date 22 to 30, the wide date 22 to 31, and the description would start at 33.
        // "2024-01-15" in the date columns loses its last digit in `dateField` and is whole in
        // `wideDate`.
        entry.dateField = columnField(line, d - 10, 9);
        entry.sizeField = columnField(line, d - 18, 7);
        entry.wideDate = columnField(line, d - 10, 10);
    }
    entry.description = columnField(line, d + 1, Text<Char>::npos);
    return {LineKind::Entry, {}, entry};
}

template <typename Char>
const AreaFile* ListReader::fileOf(const EntryFields<Char>& entry, const AreaListing& area,
                                   bool& hidden) {
    const AreaFile* file = area.files != nullptr ? area.files->find(spelled(entry.name)) : nullptr;
    // Without a files folder nothing can be missing, so no entry is left out.
    hidden = area.files != nullptr && file == nullptr && area.reading.missing == MissingFile::Hide;
    if (file != nullptr && area.reading.unlisted == UnlistedFiles::Show) {
        named_.insert(file);
    }
    return file;
}

template <typename Char>
void ListReader::writeLine(std::basic_string_view<Char> line, PageWriter& page,
                           const AreaListing& area) {
    const ReadLine<Char> read = readLine(line, area);
    switch (read.kind) {
        case LineKind::Continuation:
            // Only an entry changes `hiding`, so the continuations of an entry left out stay out
            // even after a blank line or a text line.
            if (!state_.hiding) {
                writeText(read.carried, page);
                tellContinuation(read.carried, area);
            }
            return;
        case LineKind::Text:
            writeText(read.carried, page);
            // A title or a rule stands between: what follows it is not the entry's.
            state_.entryOpen = false;
            return;
        case LineKind::Blank:
            page.markupLine(EntryCloserLine);
            // Read leniently, an entry's continuations may follow a blank line.
            if (area.reading.read != ReadMode::Lenient) {
                state_.entryOpen = false;
            }
            return;
        case LineKind::Entry:
            writeEntry(read.entry, page, area);
            return;
    }
}

template <typename Char>
void ListReader::writeText(std::basic_string_view<Char> text, PageWriter& page) {
    page.listText(text);
    page.endLine();
}

template <typename Char>
const AreaFile* ListReader::takeEntry(const EntryFields<Char>& entry, const AreaListing& area,
                                      bool& separated) {
    // `hiding` is settled first, because an entry left out must neither take a number nor become
    // the name the next one is compared with.
    const AreaFile* file = fileOf(entry, area, state_.hiding);
    separated = false;
    if (state_.hiding) {
        state_.entryOpen = false;
        return file;
    }
    separated = countShownEntry(entry.name, area);
    return file;
}

template <typename Char>
bool ListReader::countShownEntry(std::basic_string_view<Char> name, const AreaListing& area) {
    ++state_.entryCount;
    bool separated = false;
    if (area.separateArchives) {
        // The comparison is with the entry just before, and the very first entry of a run gets a
        // separator too. With `separateArchives` off the name is not recorded, so lastEntryName()
        // stays as it was.
        separated = state_.lastEntryName.empty() || !startsAlike(state_.lastEntryName, name);
        state_.lastEntryName.assign(name.begin(), name.end());
    }
    // The sink hears the entry and then its continuations.
    state_.entryOpen = area.entrySink != nullptr;
    return separated;
}

// Has to change `state_` exactly as writeLine() does. A difference would give later chunks a wrong
// number, separator or hidden state, and the page would no longer match one written in a single
// pass.
template <typename Char>
void ListReader::skimLine(std::basic_string_view<Char> line, const AreaListing& area) {
    const ReadLine<Char> read = readLine(line, area);
    if ((read.kind == LineKind::Blank && area.reading.read != ReadMode::Lenient) ||
        read.kind == LineKind::Text) {
        state_.entryOpen = false;
    } else if (read.kind == LineKind::Entry) {
        bool separated = false;
        takeEntry(read.entry, area, separated);
    }
}

template <typename Char>
void ListReader::writeEntry(const EntryFields<Char>& entry, PageWriter& page,
                            const AreaListing& area) {
    bool separated = false;
    const AreaFile* file = takeEntry(entry, area, separated);
    if (state_.hiding) {
        return;
    }
    writeShownEntry(entry, file, separated, page, area);
}

template <typename Char>
void ListReader::writeShownEntry(const EntryFields<Char>& entry, const AreaFile* file,
                                 bool separated, PageWriter& page, const AreaListing& area) {
    const bool missing = area.files != nullptr && file == nullptr;
    page.markupLine(EntryCloserLine);
    if (separated) {
        page.markupLine("<hr>");
    }
    // With links to the disk's names the link uses the file's own spelling, while the page still
    // shows the name as the list has it.
    writeEntryHead(entry.name,
                   area.reading.links == LinkTarget::Disk || unlistedEntry_ ? file : nullptr,
                   missing && area.reading.missing == MissingFile::Mark, page);

    writeEntryDetails(entry, file, page, area);
    // Emptied for every entry, since tellEntry() takes a filled buffer to mean that the
    // description came from the archive.
    archiveLines_.clear();
    if (area.reading.descriptions == DescriptionSource::Archive && file != nullptr &&
        !file->folder && isBlank(entry.description)) {
        const ArchiveDescription* ahead =
            area.archiveTexts != nullptr ? area.archiveTexts->find(*file) : nullptr;
        archiveLines_ = archiveTextLines(
            ahead != nullptr ? ahead->text : readArchiveDescription(area.files->pathOf(*file)).text,
            area.reading.encoding, area.reading.letterCase);
    }
    // An archive without usable text leaves this empty, and the entry gets the blank description
    // of its list.
    if (archiveLines_.empty()) {
        writeDescription(entry.description, page);
    } else {
        writeDescription(Text<char32_t>(archiveLines_.front()), page);
    }
    // Must come before the loop below: the sink expects the entry first and its continuations
    // after it.
    if (area.entrySink != nullptr) {
        tellSite(entry, file, area);
    }
    for (size_t line = 1; line < archiveLines_.size(); ++line) {
        writeText(Text<char32_t>(archiveLines_[line]), page);
        tellContinuation(Text<char32_t>(archiveLines_[line]), area);
    }
}

template <typename Char>
void ListReader::writeEntryDetails(const EntryFields<Char>& entry, const AreaFile* file,
                                   PageWriter& page, const AreaListing& area) {
    const bool listDetails = hasDetailCells(area.format);
    const bool diskDetails =
        (area.reading.details == DetailSource::Disk || unlistedEntry_) && file != nullptr;
    if (listDetails || diskDetails) {
        // From the file: all of them in a Normal list, else what the list leaves
        // empty or unreadable.
        const bool dateFromDisk = diskDetails && (!listDetails || !hasDigit(entry.dateField));
        const bool sizeFromDisk = diskDetails && (!listDetails || !hasDigit(entry.sizeField));
        const std::string diskSize = sizeFromDisk ? std::to_string(file->size) : std::string();
        const std::string_view diskDate = dateFromDisk ? file->date : std::string_view();
        // Four calls, because a field from the disk is bytes while one from the list has the width
        // of its line, and each pairing is a template of its own.
        if (dateFromDisk && sizeFromDisk) {
            writeDetailCells(diskDate, std::string_view(diskSize), page, area);
        } else if (dateFromDisk) {
            writeDetailCells(diskDate, entry.sizeField, page, area);
        } else if (sizeFromDisk) {
            writeDetailCells(entry.dateField, std::string_view(diskSize), page, area);
        } else {
            writeDetailCells(entry.dateField, entry.sizeField, page, area);
        }
    }
}

template <typename Char>
void ListReader::tellSite(const EntryFields<Char>& entry, const AreaFile* file,
                          const AreaListing& area) {
    const bool listDetails = hasDetailCells(area.format);
    const bool diskDetails =
        (area.reading.details == DetailSource::Disk || unlistedEntry_) && file != nullptr;
    // The site counts the sizes the page shows. A date comes from the file on disk
    // where the list has none and the files folder was read with details.
    const bool sizeFromDisk = diskDetails && (!listDetails || !hasDigit(entry.sizeField));
    // Unlike the page, this does not ask for details from the disk, so the site can receive a date
    // that the page does not show.
    const bool dateFromDisk =
        file != nullptr && !file->date.empty() && (!listDetails || !hasDigit(entry.dateField));
    const std::string diskSize = sizeFromDisk ? std::to_string(file->size) : std::string();
    const Text<Char> listSize = listDetails ? entry.sizeField : Text<Char>();
    const Text<Char> listDate = listDetails ? entry.wideDate : Text<Char>();
    if (sizeFromDisk && dateFromDisk) {
        tellEntry(entry, std::string_view(diskSize), std::string_view(file->date), *area.entrySink);
    } else if (sizeFromDisk) {
        tellEntry(entry, std::string_view(diskSize), listDate, *area.entrySink);
    } else if (dateFromDisk) {
        tellEntry(entry, listSize, std::string_view(file->date), *area.entrySink);
    } else {
        tellEntry(entry, listSize, listDate, *area.entrySink);
    }
}

template <typename Char, typename SizeChar, typename DateChar>
void ListReader::tellEntry(const EntryFields<Char>& entry, std::basic_string_view<SizeChar> size,
                           std::basic_string_view<DateChar> date, EntrySink& sink) {
    ListedEntry told;
    told.number = state_.entryCount;
    // One buffer for each field, because all four views must hold at the same time while the sink
    // is called.
    told.name = utf8(entry.name, sinkTexts_[0]);
    told.sizeField = utf8(size, sinkTexts_[1]);
    told.dateText = utf8(date, sinkTexts_[2]);
    told.description = archiveLines_.empty()
                           ? utf8(entry.description, sinkTexts_[3])
                           : utf8(Text<char32_t>(archiveLines_.front()), sinkTexts_[3]);
    sink.entry(told);
}

template <typename Char>
void ListReader::tellContinuation(std::basic_string_view<Char> text, const AreaListing& area) {
    if (area.entrySink != nullptr && state_.entryOpen) {
        // Reuses the buffer of the entry's name, which is free once the sink has returned from
        // entry().
        area.entrySink->continuation(utf8(text, sinkTexts_[0]));
    }
}

// ASCII lines are UTF-8 already.
template <typename Char>
std::string_view ListReader::utf8(std::basic_string_view<Char> text, std::string& buffer) {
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
void ListReader::writeEntryHead(std::basic_string_view<Char> name, const AreaFile* file,
                                bool offline, PageWriter& page) {
    page.markup("<A NAME=\"");
    // countShownEntry() must already have run, as it gives the entry its number; the first is 1.
    page.number(state_.entryCount);
    // Adjacent lines of fixed markup go out in one piece.
    page.markup(
        "\"></A><TABLE WIDTH=\"100%\" CELLSPADDING=0 CELLSPACING=0 BORDER=3>\r\n"
        "<TR>\r\n"
        "<TD WIDTH=\"20%\" ROWSPAN=4>");
    if (offline) {
        page.markup("\r\n<FONT FACE=ARIAL SIZE=3><B>");
        page.listText(name);
        page.markup(
            "</B> (offline)</FONT></TD>\r\n"
            "<TR>\r\n");
        return;
    }
    auto linkTarget = [&] {
        if (file != nullptr) {
            page.linkTarget(std::u32string_view(file->name));
        } else {
            page.linkTarget(name);
        }
    };
    page.markup("<A HREF=\"");
    page.markup(virtualPath_);
    linkTarget();
    page.markup(
        "\">\r\n"
        "<A HREF=\"");
    page.markup(virtualPath_);
    linkTarget();
    page.markup("\"><FONT FACE=ARIAL SIZE=3><B>");
    page.listText(name);
    page.markup(
        "</B></FONT></A></TD>\r\n"
        "<TR>\r\n");
}

// Date, size and the four download times.
template <typename DateChar, typename SizeChar>
void ListReader::writeDetailCells(std::basic_string_view<DateChar> date,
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
    page.markupLine("</B> Bytes.</FONT></TD>");
    // The times are worked out from the size as text, so a size from the list and one from the
    // disk take the same path.
    const double sizeNumber = sizeValue(size);
    for (const LineSpeed& speed : LineSpeeds) {
        page.markup("<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\"><B>");
        const std::string time = downloadTime(sizeNumber, speed.bytesPerMinute, area.decimalMark);
        // A decimal mark beyond ASCII makes the time more than plain markup bytes, so it goes out
        // as text.
        if (area.decimalMark < 0x80) {
            page.markup(time);
        } else {
            page.text(time);
        }
        page.markup("</B> Min. At ");
        page.markup(speed.name);
        // The last cell is recognised by its address, so `speed` must stay a reference; a copy
        // would match no element, and the row would not be closed.
        page.markupLine(&speed == &LineSpeeds.back() ? "</FONT></TD></TR><PRE>" : "</FONT></TD>");
    }
}

template <typename Char>
void ListReader::writeDescription(std::basic_string_view<Char> description, PageWriter& page) {
    // What is opened here stays open, so that continuation lines fall into the same block. The
    // EntryCloserLine of the next entry or blank line ends it; the end of the list writes none.
    page.markupLine("<TR><TD COLSPAN=10><FONT SIZE=\"3\"><B><PRE><center>");
    page.listText(description);
    page.endLine();
}

}  // namespace kolvane
