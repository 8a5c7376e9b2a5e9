#include "core/lists/ListEntries.h"

#include <algorithm>
#include <type_traits>

#include "core/lists/ArchiveDescription.h"
#include "core/lists/ArchiveText.h"
#include "core/text/AsciiCase.h"
#include "core/text/ColourCodes.h"
#include "core/text/TextCodec.h"

namespace kolvane {

namespace {

// Lines are handled in their own width: bytes for the many lines that are plain
// ASCII, UTF-32 for the others; the rules are the same for both.
template <typename Char>
using Text = std::basic_string_view<Char>;

constexpr int NameTrims = 10;

// The name as the exact reading cuts it: the name columns, less at most ten trailing
// blanks.
template <typename Char>
Text<Char> fileName(Text<Char> line) {
    size_t length = NameColumns;
    for (int i = 0; i < NameTrims; ++i) {
        const size_t held = std::min(length, line.size());
        if (held == 0 || line[held - 1] != Char(' ')) {
            break;  // every turn after would find the same
        }
        --length;
    }
    return line.substr(0, std::min(length, line.size()));
}

// Names alike in their first characters belong to one group of files.
constexpr size_t GroupNameLength = 5;

template <typename Char>
bool startsAlike(std::u32string_view a, Text<Char> b) {
    a = a.substr(0, GroupNameLength);
    b = b.substr(0, GroupNameLength);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char32_t x, Char y) { return x == static_cast<char32_t>(y); });
}

template <typename Char>
bool isBlank(Text<Char> text) {
    return std::all_of(text.begin(), text.end(),
                       [](Char c) { return c == Char(' ') || c == Char('\t'); });
}

template <typename Char>
bool hasDigit(Text<Char> text) {
    return std::any_of(text.begin(), text.end(),
                       [](Char c) { return c >= Char('0') && c <= Char('9'); });
}

template <typename Char>
EntryDetail<Char> listDetail(Text<Char> field) {
    return {FieldOrigin::List, field, {}};
}

// The list's text stays beside the file's, for the check.
template <typename Char>
void takeFromDisk(EntryDetail<Char>& detail, std::string_view field) {
    detail.from = FieldOrigin::Disk;
    detail.disk = field;
}

}  // namespace

Status openList(LineSource& source, const std::filesystem::path& list, const ListReading& reading) {
    return source.open(list, reading.read == ReadMode::Lenient ? LineSource::CtrlZ::Skipped
                                                               : LineSource::CtrlZ::EndsTheFile);
}

void ListEntries::startArea() {
    named_.clear();
    shapeOf_.clear();
    state_.entryCount = 0;
    state_.entrySeen = false;
    state_.hiding = false;
    state_.entryOpen = false;
    state_.heldEntries = 0;
    state_.heldLines = 0;
}

void ListEntries::beginLines(const AreaListing& area) {
    // Every list encoding keeps ASCII as it is, so only other lines need the decoder.
    if (area.reading.encoding != ListEncoding::Auto &&
        (!decoder_ || decoderEncoding_ != area.reading.encoding ||
         decoderByLine_ != area.reading.westernByLine)) {
        decoder_ =
            std::make_unique<ListLineDecoder>(area.reading.encoding, area.reading.westernByLine);
        decoderEncoding_ = area.reading.encoding;
        decoderByLine_ = area.reading.westernByLine;
    }
    // A name is looked up in the files folder as the list spells it.
    spellingKept_ = area.reading.letterCase == LetterCase::Lower && area.files != nullptr;
    learnShape(area);
}

void ListEntries::learnShape(const AreaListing& area) {
    if (area.list.empty() || area.list == shapeOf_) {
        return;
    }
    shapeOf_ = area.list;
    shape_ = {};
    std::error_code unknown;
    // A pipe or a device is read once, by the page.
    if (area.reading.read != ReadMode::Lenient ||
        !std::filesystem::is_regular_file(area.list, unknown)) {
        return;
    }
    LineSource source;
    if (!openList(source, area.list, area.reading).isOk()) {
        return;
    }
    ListShapeTally tally;
    bool seen = false;
    bool afterEntry = false;  // the line before was counted as an entry
    auto count = [&](auto line) {
        if (afterEntry && ruleSpan(line)) {
            tally.addRuleAfterEntry();
        }
        const auto read = readLenientLine(line, area.format, seen, LearningShape);
        afterEntry = read.kind == LineKind::Entry && !read.entry.quoted;
        if (afterEntry) {
            seen = true;
            tally.add(read.entry.traits);
        }
    };
    std::string bytes;
    size_t taken = 0;
    while (taken < ShapeBytes && tally.entries() < ShapeEntries && source.next(bytes)) {
        taken += bytes.size() + 1;
        if (decodeLine(bytes, area)) {
            count(std::string_view(raw_));
        } else {
            count(std::u32string_view(line_));
        }
    }
    shape_ = tally.shape();
}

std::optional<RuleSpan> ListEntries::ruleOf(std::string_view bytes, const AreaListing& area) {
    // Most lines start with a letter, a digit or more blanks than a title's rule, and
    // need no decoding to tell.
    size_t first = 0;
    while (first < bytes.size() && bytes[first] == ' ' && first <= TitleRuleIndent) {
        ++first;
    }
    if (first == bytes.size() || first > TitleRuleIndent || bytes[first] == '\t' ||
        isAsciiLetterOrDigit(bytes[first])) {
        return std::nullopt;
    }
    nextPlain_.assign(bytes);
    dropColourCodes(nextPlain_);
    if (isAscii(nextPlain_)) {
        return ruleSpan(std::string_view(nextPlain_));
    }
    decodeBytes(nextPlain_, nextLine_, area);
    return ruleSpan(std::u32string_view(nextLine_));
}

bool ListEntries::decodeLine(std::string_view bytes, const AreaListing& area) {
    const bool lower = area.reading.letterCase == LetterCase::Lower;
    colours_.clear();
    if (lower && area.reading.read != ReadMode::Lenient && bytes.data() != raw_.data()) {
        if (lowerAsciiInto(bytes, raw_)) {
            if (spellingKept_) {
                spelledRaw_.assign(bytes);
            }
            return true;
        }
        return decodeWide(lower, area);
    }
    if (bytes.data() != raw_.data()) {
        raw_.assign(bytes);
    }
    if (area.reading.read == ReadMode::Lenient) {
        if (area.reading.colours == CodeColours::Show) {
            dropColourCodes(raw_, colours_);
        } else {
            dropColourCodes(raw_);
        }
    }
    if (isAscii(raw_)) {
        if (lower) {
            if (spellingKept_) {
                spelledRaw_.assign(raw_);
            }
            toLowerCaseAscii(raw_);
        }
        return true;
    }
    return decodeWide(lower, area);
}

bool ListEntries::decodeWide(bool lower, const AreaListing& area) {
    decodeBytes(raw_, line_, area);
    if (line_.size() != raw_.size()) {
        placeColoursInCharacters(area);
    }
    if (lower) {
        if (spellingKept_) {
            spelledLine_.assign(line_);
        }
        toLowerCase(line_);
    }
    return false;
}

void ListEntries::decodeBytes(std::string_view bytes, std::u32string& out,
                              const AreaListing& area) {
    if (area.reading.encoding != ListEncoding::Auto) {
        decoder_->decode(bytes, out);
    } else {
        decodeListLine(bytes, out);
    }
}

// A line of more bytes than characters is UTF-8: each mark's place is the number of
// characters the bytes before it decode to, a piece at a time, since the codes stood
// between characters.
void ListEntries::placeColoursInCharacters(const AreaListing& area) {
    size_t bytes = 0;
    size_t characters = 0;
    for (ColourMark& mark : colours_) {
        decodeBytes(std::string_view(raw_).substr(bytes, mark.at - bytes), colourPiece_, area);
        characters += colourPiece_.size();
        bytes = mark.at;
        mark.at = characters;
    }
}

// Lower-casing keeps every character in its place, so the name stands at the same
// place in the line as the list spells it.
template <typename Char>
std::basic_string_view<Char> ListEntries::spelled(std::basic_string_view<Char> name) const {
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

template <typename Char>
ListEntry<Char> ListEntries::take(std::basic_string_view<Char> line, const AreaListing& area) {
    ListEntry<Char> entry;
    if (area.reading.read == ReadMode::Lenient) {
        LenientLine<Char> read =
            readLenientLine(line, area.format, state_.entrySeen, shape_, ruleBelow_);
        if (read.kind == LineKind::Entry && read.entry.offShape &&
            (area.files == nullptr || area.files->find(spelled(read.entry.name)) == nullptr)) {
            read = {LineKind::Text, line, {}};
        }
        entry.kind = read.kind;
        entry.text = read.carried;
        if (read.kind == LineKind::Entry) {
            state_.entrySeen = true;
            entry.name = read.entry.name;
            if (hasDetailCells(area.format)) {
                entry.size = listDetail(read.entry.sizeField);
                entry.date = listDetail(read.entry.dateField);
                entry.siteDate = entry.date;
            }
            entry.description = read.entry.description;
        }
    } else {
        const ClassifiedLine<Char> classified = classifyLine(line);
        entry.kind = classified.kind;
        entry.text = classified.carried;
        if (classified.kind == LineKind::Entry) {
            cutEntry(line, area, entry);
        }
    }
    if (!colours_.empty()) {
        entry.colours = {line, colours_};
    }
    switch (entry.kind) {
        case LineKind::Continuation:
            entry.shown = !state_.hiding;
            entry.ofEntry = state_.entryOpen;
            break;
        case LineKind::Text:
            // A title or a rule stands between: what follows it is not the entry's.
            state_.entryOpen = false;
            break;
        case LineKind::Blank:
            // Read leniently, an entry's continuations may follow a blank line.
            if (area.reading.read != ReadMode::Lenient) {
                state_.entryOpen = false;
            }
            break;
        case LineKind::Entry:
            takeEntry(entry, area);
            break;
    }
    return entry;
}

// The fields of an entry line by the columns of the area's format.
template <typename Char>
void ListEntries::cutEntry(std::basic_string_view<Char> line, const AreaListing& area,
                           ListEntry<Char>& entry) {
    entry.name = fileName(line);
    const size_t d = static_cast<size_t>(descriptionColumn(area.format));
    if (hasDetailCells(area.format)) {
        entry.date = listDetail(columnField(line, d - 10, 9));
        entry.size = listDetail(columnField(line, d - 18, 7));
        // With the column after it, which holds the last digit of a YYYY-MM-DD date.
        entry.siteDate = listDetail(columnField(line, d - 10, 10));
    }
    entry.description = columnField(line, d + 1, Text<Char>::npos);
}

template <typename Char>
void ListEntries::takeEntry(ListEntry<Char>& entry, const AreaListing& area) {
    entry.listed = spelled(entry.name);
    entry.file = area.files != nullptr ? area.files->find(entry.listed) : nullptr;
    const bool missing = area.files != nullptr && entry.file == nullptr;
    state_.hiding = missing && area.reading.missing == MissingFile::Hide;
    // With unlisted = show the file counts as named.
    if (entry.file != nullptr && area.reading.unlisted == UnlistedFiles::Show) {
        named_.insert(entry.file);
    }
    entry.shown = !state_.hiding;
    if (!entry.shown) {
        state_.entryOpen = false;
        return;
    }
    entry.offline = missing && area.reading.missing == MissingFile::Mark;
    entry.linkFile = area.reading.links == LinkTarget::Disk ? entry.file : nullptr;
    countShown(entry, area);
    takeDetails(entry, area);
}

template <typename Char>
void ListEntries::countShown(ListEntry<Char>& entry, const AreaListing& area) {
    entry.number = ++state_.entryCount;
    if (area.separateArchives) {
        entry.separated =
            state_.lastEntryName.empty() || !startsAlike(state_.lastEntryName, entry.name);
        // Only what the next separator looks at, so that a page after an area whose last
        // name changed stays as it is unless the name's group did. Widened in place: the
        // buffer is kept from entry to entry.
        const Text<Char> group = entry.name.substr(0, GroupNameLength);
        state_.lastEntryName.resize(group.size());
        std::copy(group.begin(), group.end(), state_.lastEntryName.begin());
    }
    // The site hears the entry and then its continuations.
    state_.entryOpen = true;
    entry.describedFromArchive = area.reading.descriptions == DescriptionSource::Archive &&
                                 entry.file != nullptr && !entry.file->folder &&
                                 isBlank(entry.description);
}

// The size and date: the list's, or the file's on disk where the list has none to read
// (all of them in a Normal list) and the reading takes them from the disk.
template <typename Char>
void ListEntries::takeDetails(ListEntry<Char>& entry, const AreaListing& area) {
    const AreaFile* file = entry.file;
    const bool listDetails = hasDetailCells(area.format);
    const bool diskDetails =
        (area.reading.details == DetailSource::Disk || entry.unlisted) && file != nullptr;
    entry.detailCells = listDetails || diskDetails;
    if (file == nullptr) {
        return;  // nothing to take from the disk, and the list's fields need no look
    }
    const bool sizeFromDisk = diskDetails && (!listDetails || !hasDigit(entry.size.listed));
    const bool dateUnread = !listDetails || !hasDigit(entry.date.listed);
    if (sizeFromDisk) {
        diskSize_ = std::to_string(file->size);
        takeFromDisk(entry.size, diskSize_);
    }
    if (diskDetails && dateUnread) {
        takeFromDisk(entry.date, file->date);
    }
    // The site reads a date from the file wherever the files folder gave one.
    if (!file->date.empty() && dateUnread) {
        takeFromDisk(entry.siteDate, file->date);
    }
}

ListEntry<char32_t> ListEntries::takeUnlisted(const AreaFile& file, const AreaListing& area) {
    // The names are the disk's, not the list's.
    unlistedName_ = file.name;
    if (area.reading.letterCase == LetterCase::Lower) {
        toLowerCase(unlistedName_);
    }
    ListEntry<char32_t> entry;
    entry.kind = LineKind::Entry;
    entry.unlisted = true;
    entry.name = unlistedName_;
    entry.listed = file.name;
    entry.file = &file;
    entry.linkFile = &file;
    state_.hiding = false;
    countShown(entry, area);
    takeDetails(entry, area);
    return entry;
}

std::vector<const AreaFile*> ListEntries::unlistedFiles(const AreaListing& area) const {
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
        if (!listName.empty() && file.diskName == listName &&
            std::filesystem::equivalent(area.files->pathOf(file), area.list, notSame)) {
            return;
        }
        files.push_back(&file);
    });
    // By name ignoring case, as a sysop's folder listing shows them.
    std::vector<std::pair<std::u32string, const AreaFile*>> keyed;
    keyed.reserve(files.size());
    for (const AreaFile* file : files) {
        std::u32string folded = file->name;
        foldCase(folded);
        keyed.emplace_back(std::move(folded), file);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->name < b.second->name;
    });
    for (size_t i = 0; i < keyed.size(); ++i) {
        files[i] = keyed[i].second;
    }
    return files;
}

template <typename Char>
const std::vector<std::u32string>& ListEntries::archiveLines(const ListEntry<Char>& entry,
                                                             const AreaListing& area) {
    archiveLines_.clear();
    if (entry.describedFromArchive) {
        if (const std::vector<std::u32string>* lines =
                area.archiveTexts != nullptr
                    ? area.archiveTexts->linesOf(*entry.file, area.reading.encoding,
                                                 area.reading.letterCase)
                    : nullptr) {
            return *lines;
        }
        const ArchiveDescription* ahead =
            area.archiveTexts != nullptr ? area.archiveTexts->find(*entry.file) : nullptr;
        archiveLines_ = archiveTextLines(
            ahead != nullptr ? ahead->text
                             : readArchiveDescription(area.files->pathOf(*entry.file)).text,
            area.reading.encoding, area.reading.letterCase);
    }
    return archiveLines_;
}

std::optional<std::u32string> ListEntries::findLastEntryName(LineSource& list,
                                                             const AreaListing& area) {
    startArea();
    bool found = false;
    auto last = [&](const auto& entry) {
        found = found || (entry.kind == LineKind::Entry && entry.shown);
    };
    read(list, area, last);
    readUnlisted(area, last);
    startArea();
    // As the writing of the list leaves it.
    return found ? std::optional<std::u32string>(state_.lastEntryName) : std::nullopt;
}

std::vector<const AreaFile*> ListEntries::findFilesToDescribe(LineSource& list,
                                                              const AreaListing& area) {
    startArea();
    std::vector<const AreaFile*> files;
    auto described = [&](const auto& entry) {
        if (entry.kind == LineKind::Entry && entry.describedFromArchive) {
            files.push_back(entry.file);
        }
    };
    read(list, area, described);
    readUnlisted(area, described);
    startArea();
    return files;
}

void ListEntries::skimChunk(ListChunk& chunk, const AreaListing& area) {
    chunk.before = state_;
    chunk.rewind();
    readChunk(chunk, area, [](const auto&) {});
}

template ListEntry<char> ListEntries::take(std::string_view, const AreaListing&);
template ListEntry<char32_t> ListEntries::take(std::u32string_view, const AreaListing&);
template const std::vector<std::u32string>& ListEntries::archiveLines(const ListEntry<char>&,
                                                                      const AreaListing&);
template const std::vector<std::u32string>& ListEntries::archiveLines(const ListEntry<char32_t>&,
                                                                      const AreaListing&);

}  // namespace kolvane
