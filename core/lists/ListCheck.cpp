/*
 * Runs a list through the same entry stream that the page uses, reads each line a second time by
 * the exact and the lenient rules, and reports where the results hint at a mistake in the list or
 * in the area's settings. line() holds a line back until the next one is known; readPending() then
 * passes it to the stream, whose record take() keeps in taken_, and on to the checks. Findings
 * that depend on the whole list wait for finish(), which must come last. Tallies of layouts,
 * encodings, names and archives build up in members on the way, so the lines must come in their
 * order.
 */
#include "core/lists/ListCheck.h"

#include <algorithm>

#include "core/lists/ArchiveText.h"
#include "core/lists/ListDate.h"
#include "core/lists/ListLines.h"
#include "core/text/AsciiCase.h"
#include "core/text/ColourCodes.h"
#include "core/text/LineSource.h"
#include "core/text/TextCodec.h"
#include "core/text/WesternPages.h"

namespace kolvane {

namespace {

// Of one kind in one list, the findings shown before the rest is only counted.
constexpr int ShownPerKind = 10;

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

std::u32string_view firstWord(std::u32string_view line) {
    size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) {
        ++end;
    }
    return line.substr(0, end);
}

std::u32string_view skipBlanks(std::u32string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// A name as a file system would take it: printable ASCII without the characters
// DOS names cannot hold, with an extension. Directories without one are rare enough
// in a list not to matter for telling a list from a text.
bool looksLikeFileName(std::u32string_view name) {
    constexpr std::u32string_view NotInNames = U"\"*/:<>?\\|,;";
    const bool plain = std::all_of(name.begin(), name.end(), [&](char32_t c) {
        return c > U' ' && c < 0x7F && NotInNames.find(c) == std::u32string_view::npos;
    });
    // The last dot counts, with 1 to 4 characters after it and at least one before: "a.tar.gz"
    // passes by its "gz", while ".txt" and "README" fail.
    const size_t dot = name.rfind(U'.');
    return plain && dot != std::u32string_view::npos && dot > 0 && dot + 1 < name.size() &&
           name.size() - dot - 1 <= 4;
}

// A line that starts with "-" is no rule here; readLine() sorts it out as a comment before it asks
// this.
bool startsWithRuleCharacter(std::u32string_view line) {
    constexpr std::u32string_view RuleCharacters = U"=_*~";
    return !line.empty() && (RuleCharacters.find(line[0]) != std::u32string_view::npos ||
                             (line[0] >= 0x2500 && line[0] <= 0x257F));
}

}  // namespace

// Why the lenient reading takes a line as text of the page; only the wording of the
// finding depends on it, the reader's rules decide.
enum class TextLine { Header, Comment, Rule, Title };

// One line as both readings take it. `text` tells something only where the lenient kind is Text;
// otherwise it keeps its default.
struct ListCheck::LineReadings {
    LineKind exact = LineKind::Entry;
    LenientLine<char32_t> lenient{};
    TextLine text = TextLine::Header;
};

// Changes lenientEntrySeen_, so it must run once for each line, in order, and after the stream has
// read the line, as it uses the stream's shape and taken_.
ListCheck::LineReadings ListCheck::readLine(std::u32string_view line) {
    LineReadings readings;
    readings.exact = classifyLine(line).kind;
    readings.lenient = readLenientLine(line, setup_.format, lenientEntrySeen_, entries_.shape(),
                                       entries_.ruleBelow());
    // Off the list's shape and no file of the folder: text, as the stream took it.
    if (readings.lenient.kind == LineKind::Entry && readings.lenient.entry.offShape &&
        taken_.kind == LineKind::Text) {
        readings.lenient = {LineKind::Text, line, {}};
    }
    if (readings.lenient.kind == LineKind::Text) {
        // The order matters: the test for an empty line comes first because the others look at
        // line[0], and Title is what remains when none of them fits.
        readings.text = line.empty() || isBlank(line[0]) ? TextLine::Header
                        : line[0] == U'-'                ? TextLine::Comment
                        : startsWithRuleCharacter(line)  ? TextLine::Rule
                                                         : TextLine::Title;
    }
    // Set only after the line itself is read, and after an entry off the shape has become text, so
    // that neither counts as an entry before itself. From then on a line that starts with a blank
    // can continue an entry instead of being a header.
    if (readings.lenient.kind == LineKind::Entry) {
        lenientEntrySeen_ = true;
    }
    return readings;
}

ListCheck::ListCheck(ListCheckSetup setup, Report report)
    : setup_(std::move(setup)), report_(std::move(report)) {
    // As the reader: every encoding keeps ASCII as it is.
    if (setup_.reading.encoding != ListEncoding::Auto) {
        // Under Auto decoder_ stays null, which decode() takes as the sign to judge each line by
        // itself.
        decoder_ = std::make_unique<ListLineDecoder>(setup_.reading.encoding,
                                                     setup_.reading.westernByLine);
    }
    // listing_ is filled from setup_, since the constructor's own parameters have been moved from
    // by now. The stream gets it in beginLines() before the first line.
    listing_.format = setup_.format;
    listing_.reading = setup_.reading;
    listing_.files = setup_.files;
    listing_.list = setup_.list;
    listing_.separateArchives = false;
    entries_.startArea();
    entries_.beginLines(listing_);
}

// Copies what the checks need out of the stream's record, because they run after the callback has
// returned. The name and the date field are set for entries only and keep older text otherwise, so
// look at `kind` before using them.
template <typename Char>
void ListCheck::take(const ListEntry<Char>& entry) {
    taken_.kind = entry.kind;
    taken_.shown = entry.shown;
    taken_.file = entry.file;
    taken_.describedFromArchive = entry.describedFromArchive;
    if (entry.kind == LineKind::Entry) {
        taken_.name.assign(entry.name.begin(), entry.name.end());
        taken_.dateField.assign(entry.date.listed.begin(), entry.date.listed.end());
        // Size and date count as read when the date is a real one and the size has at least one
        // digit. finishList() sets this count against a layout that seems to fit better; under the
        // exact reading it stays 0 and has no say there.
        taken_.detailsRead = hasDetailCells(setup_.format) && isListDate(taken_.dateField) &&
                             std::any_of(entry.size.listed.begin(), entry.size.listed.end(),
                                         [](Char c) { return c >= Char('0') && c <= Char('9'); });
        detailsRead_ += taken_.detailsRead && setup_.reading.read == ReadMode::Lenient ? 1 : 0;
        if (entry.file != nullptr) {
            // reportUnlisted() later leaves out the files gathered here. They are told apart by
            // address, so setup_.files must stay unchanged while the check runs.
            named_.insert(entry.file);
        }
    }
}

void ListCheck::report(int line, FindingKind kind, std::string text) {
    ++findingCount_;
    const auto index = static_cast<size_t>(kind);
    // Findings past the tenth of a kind are counted, and the line of the first of them is kept.
    // With 13 of a kind, ten are reported here and finish() adds "3 more lines like the ones
    // above" at the line of the eleventh.
    if (++kindCounts_[index] <= ShownPerKind) {
        report_(ListFinding{line, kind, std::move(text)});
    } else if (firstUnshown_[index] == 0) {
        firstUnshown_[index] = line;
    }
}

// Every line of a list read in the wrong layout lacks its size and date, or has a date
// that is none; the layout tells more, and is known at the end.
void ListCheck::defer(FindingKind kind, std::string text) {
    auto same = std::find_if(deferred_.begin(), deferred_.end(),
                             [kind](const Deferred& d) { return d.kind == kind; });
    if (same == deferred_.end()) {
        same = deferred_.insert(deferred_.end(), Deferred{kind, 0, {}});
    }
    // One more than is shown is kept, because report() needs the line of the eleventh for its
    // closing count. Beyond that only the number grows.
    if (++same->count <= ShownPerKind + 1) {
        same->first.push_back(ListFinding{lineNumber_, kind, std::move(text)});
    }
}

// Takes the next line of the list, but checks the one before it, since the stream wants to see
// what follows a line. The bytes are copied, so the caller may reuse its buffer. The pending line
// must be read before the copy, which overwrites it.
void ListCheck::line(std::string_view bytes, bool cut) {
    if (pending_) {
        readPending(bytes);
    }
    pendingBytes_.assign(bytes);
    pending_ = true;
    pendingCut_ = cut;
}

// `after` is the line that follows, or nullopt where the list ends. Line numbers are counted here
// and not in line(), so lineNumber_ is the line being checked.
void ListCheck::readPending(std::optional<std::string_view> after) {
    pending_ = false;
    std::string_view bytes = pendingBytes_;
    const bool cut = pendingCut_;
    ++lineNumber_;
    // What the page makes of the line, whatever the check finds in it.
    entries_.readLine(
        bytes, listing_, [&](const auto& entry) { take(entry); }, after);
    // Once the list is found to be no list, the checks end, but the stream above still gets each
    // line, so that it knows the names in the list when finish() asks it for the unlisted files.
    if (stopped_) {
        return;
    }
    // The bytes of colour codes are no binary data; the lenient reading leaves them out.
    std::string_view plain = bytes;
    if (hasColourCodes(bytes)) {
        plain_.assign(bytes);
        dropColourCodes(plain_);
        plain = plain_;
    }
    if (notAList(plain)) {
        stopped_ = true;
        return;
    }
    // The exact reading keeps the colour codes in the line, so there the checks see them too.
    // `plain` may point into plain_, which stays as it is until the next line.
    if (setup_.reading.read == ReadMode::Lenient) {
        bytes = plain;
    }
    if (cut) {
        report(lineNumber_, FindingKind::CutLine,
               "the line is longer than " + std::to_string(LineSource::LongestLine / 1024) +
                   " KiB, and the reader leaves out the rest of it");
    }
    checkEncoding(bytes);
    const ListEncoding readIn = decode(bytes);
    // ASCII lines are left out of the tally, as they say nothing about the encoding.
    if (!isAscii(bytes)) {
        ++linesByEncoding_[static_cast<size_t>(readIn)];
    }
    checkDecodedLine(line_);
}

// Both readings are tallied whatever the area is set to: lenient entries tell a list from a plain
// text, exact ones feed the layout tally. What comes after the tallies concerns only lines that
// the page itself shows as entries.
void ListCheck::checkDecodedLine(std::u32string_view line) {
    const LineReadings readings = readLine(line);
    if (readings.lenient.kind == LineKind::Entry) {
        ++lenientEntries_;
        if (firstEntryLine_ == 0) {
            firstEntryLine_ = lineNumber_;
        }
        // In a list of its own layout, a line read as an entry keeps to it.
        fileNames_ +=
            readings.lenient.entry.pastNameColumns && line.front() == U'"'
                ? !readings.lenient.entry.name.empty()
                : entries_.shape().hasLayout() || looksLikeFileName(readings.lenient.entry.name);
    }
    // Whatever the reading, the lines that keep to some columns tell the layout.
    if (readings.exact == LineKind::Entry) {
        layouts_.add(line, lineNumber_);
    }
    if (taken_.kind != LineKind::Entry) {
        return;
    }
    // A line that the lenient reading takes for something else has its finding by then; further
    // ones on its date or file would only follow from the same cause.
    if (setup_.reading.read == ReadMode::Exact && !checkExactEntry(line, readings)) {
        return;
    }
    checkDate(taken_.dateField);
    // The archive is opened last and only for an entry that the page describes from it, as this is
    // the costly step.
    if (checkFile() && taken_.describedFromArchive) {
        checkArchive(*taken_.file);
    }
}

// Counts the archive as described only if lines are left once its text is put into the page's
// encoding and case. A text that leaves none, without any trouble in reading it, counts neither
// way.
void ListCheck::checkArchive(const AreaFile& file) {
    const std::filesystem::path path = setup_.files->pathOf(file);
    const ArchiveDescription read =
        setup_.readArchive ? setup_.readArchive(path) : readArchiveDescription(path);
    if (!read.text.empty() &&
        !archiveTextLines(read.text, setup_.reading.encoding, setup_.reading.letterCase).empty()) {
        ++describedCount_;
    } else if (read.trouble != ArchiveTrouble::None) {
        auto& [count, first] = archiveTroubles_[read.trouble];
        // The first file with a trouble lends its name to the finding; the others only raise the
        // count.
        if (count++ == 0) {
            first = utf8(file.name);
        }
    }
}

// Once per trouble, not per file: a folder of ARJ archives is one finding.
void ListCheck::reportArchives() {
    for (const auto& [trouble, seen] : archiveTroubles_) {
        const auto& [count, first] = seen;
        std::string text = first;
        // Three archives give "A.ARJ and 2 others give", two give "A.ARJ and 1 other give", and a
        // single one "A.ARJ gives".
        if (count > 1) {
            text += " and " + std::to_string(count - 1) + (count == 2 ? " other" : " others");
        }
        text += count == 1 ? " gives" : " give";
        report(0, FindingKind::Archive,
               text + " no description from the archive: " + std::string(troubleText(trouble)));
    }
}

// Leaves the text in line_ and returns the encoding it was read in. For an ASCII line the answer
// is UTF-8 when there is no need to choose, and readPending() does not count it.
ListEncoding ListCheck::decode(std::string_view bytes) {
    if (decoder_ && !isAscii(bytes)) {
        decoder_->decode(bytes, line_);
        return decoder_->lastRead();
    }
    decodeListLine(bytes, line_);
    return isValidUtf8(bytes) ? ListEncoding::Utf8 : ListEncoding::Cp437;
}

// Takes a line that stands after a Ctrl-Z, which the page does not read. The first call also
// finishes the pending line, as nothing follows it on the page.
void ListCheck::lineAfterEnd(std::string_view bytes) {
    if (pending_) {
        readPending(std::nullopt);
    }
    // Below zero means not yet set; 0 is a real value, for a Ctrl-Z before the first line. Lines
    // after the end do not raise lineNumber_, so it still names the last line read.
    if (endLine_ < 0) {
        endLine_ = lineNumber_;
    }
    if (stopped_ || std::all_of(bytes.begin(), bytes.end(), [](char c) { return isBlank(c); })) {
        return;
    }
    ++hiddenLines_;
    decode(bytes);
    // Whether a line is an entry does not hang on the lines before it.
    hiddenEntries_ +=
        readLenientLine(std::u32string_view(line_), setup_.format, true).kind == LineKind::Entry;
}

// Returns true, with its finding reported, when the bytes cannot be from a file list. It remembers
// in seenText_ that text has come, so the test for HTML is made once, on the first line that is
// not blank.
bool ListCheck::notAList(std::string_view bytes) {
    int controls = 0;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            report(lineNumber_, FindingKind::NotAList,
                   "the list holds binary data (a zero byte); it is no file list");
            return true;
        }
        // TAB, form feed and ESC (of ANSI colours) stand in text lists.
        controls += byte < 0x20 && byte != '\t' && byte != '\f' && byte != 0x1B;
    }
    // Up to four stray control bytes in a line are let pass; the count starts anew with each line.
    if (controls > 4) {
        report(lineNumber_, FindingKind::NotAList,
               "the list holds binary data (control bytes); it is no file list");
        return true;
    }
    std::string_view text = bytes;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    if (text.empty() || seenText_) {
        return false;
    }
    seenText_ = true;
    // 14 characters are the length of the longest tag below, "<!doctype html".
    const std::string start = lowerAsciiCopy(text.substr(0, 14));
    for (std::string_view tag : {"<!doctype html", "<html", "<head", "<body", "<?xml"}) {
        if (start.starts_with(tag)) {
            report(lineNumber_, FindingKind::NotAList, "the list is an HTML page, not a file list");
            return true;
        }
    }
    return false;
}

void ListCheck::checkEncoding(std::string_view bytes) {
    if (isAscii(bytes)) {
        return;
    }
    // finishList() puts its finding on the encoding at this line, the first where the encoding
    // makes a difference.
    if (firstHighLine_ == 0) {
        firstHighLine_ = lineNumber_;
    }
    guess_.feed(bytes);
    if (isValidUtf8(bytes)) {
        return;
    }
    // One invalid line is enough to clear this for the whole list. It is a finding of its own only
    // where the list is set to UTF-8; elsewhere finishList() uses it to tell what the list is read
    // as.
    allUtf8_ = false;
    if (setup_.reading.encoding == ListEncoding::Utf8) {
        report(lineNumber_, FindingKind::Encoding,
               "the line is not valid UTF-8, the list's encoding");
    }
}

bool ListCheck::checkExactEntry(std::u32string_view line, const LineReadings& readings) {
    if (!checkLenientEntry(readings)) {
        return false;
    }
    // These checks use the lenient entry, so they wait until that reading has not made text or a
    // continuation of the line.
    checkEntryName(line, readings);
    return true;
}

// Returns false when the lenient reading sees no entry in the line, with the finding reported or,
// for a title, deferred. The caller then skips the other checks of the line.
bool ListCheck::checkLenientEntry(const LineReadings& readings) {
    if (readings.lenient.kind == LineKind::Continuation) {
        report(lineNumber_, FindingKind::Continuation,
               "read as an entry, but it starts with a blank or a TAB after an entry, as a "
               "continuation line does; read = lenient adds it to the entry before");
        return false;
    }
    if (readings.lenient.kind == LineKind::Text) {
        switch (readings.text) {
            case TextLine::Header:
                report(lineNumber_, FindingKind::Header,
                       "read as an entry, but it starts with a blank before the first entry, "
                       "as a header does; read = lenient takes it as text of the page");
                return false;
            case TextLine::Title:
                // Every line of a list read in the wrong layout is one; the layout tells
                // more, and is known at the end.
                defer(FindingKind::Header,
                      "read as an entry, but no size and date follow the name, as in a title "
                      "or a column header; read = lenient takes it as text of the page");
                return false;
            case TextLine::Comment:
                report(lineNumber_, FindingKind::Rule,
                       "read as an entry, but it starts with \"-\", as a comment or a rule "
                       "does; read = lenient takes it as text of the page");
                return false;
            case TextLine::Rule:
                report(lineNumber_, FindingKind::Rule,
                       "read as an entry, but it is a rule; read = lenient takes it as text of "
                       "the page");
                return false;
        }
    }
    return true;
}

// At most one finding on the name itself, since quotes, a TAB and too great a length exclude each
// other here; the counter is looked at apart from them.
void ListCheck::checkEntryName(std::u32string_view line, const LineReadings& readings) {
    const std::u32string_view word = firstWord(line);
    if (line.front() == U'"') {
        const size_t close = line.find(U'"', 1);
        // In "My File.zip" with its quotes the closing one is at index 12, so 11 characters are
        // taken from index 1. Without a closing quote the name runs to the end of the line.
        const std::u32string_view quoted = line.substr(
            1, close == std::u32string_view::npos ? std::u32string_view::npos : close - 1);
        report(lineNumber_, FindingKind::QuotedName,
               "the name \"" + utf8(quoted) +
                   "\" is in double quotes, which the exact reading keeps in the name; read = "
                   "lenient takes the name within them");
    } else if (word.size() < NameColumns && word.size() < line.size() &&
               line[word.size()] == U'\t' &&
               !std::all_of(line.begin() + static_cast<long>(word.size()),
                            line.begin() + static_cast<long>(std::min(line.size(), NameColumns)),
                            isBlank)) {
        // Reached only if something other than blanks stands between the TAB and column 13. In
        // A.ZIP, a TAB and 12345, the digits fill columns 7 to 11 and would become part of the
        // name.
        report(lineNumber_, FindingKind::NameWithTab,
               "a TAB follows the name " + utf8(word) +
                   ", and the exact reading takes it and what follows up to column 13 into "
                   "the name; read = lenient ends the name at the TAB");
    } else if (word.size() > NameColumns) {
        report(lineNumber_, FindingKind::LongName,
               "the name " + utf8(word) + " has " + std::to_string(word.size()) +
                   " characters, and the exact reading cuts it after column 13; read = lenient "
                   "takes it whole");
    }
    if (readings.lenient.entry.counter) {
        const std::u32string_view after = skipBlanks(line.substr(word.size()));
        // From "[005] Game" this takes "[005]". If no closing bracket is found, npos + 1 wraps to
        // 0 and the text is empty.
        report(lineNumber_, FindingKind::Counter,
               "the download counter " + utf8(after.substr(0, after.find_first_of(U"]}") + 1)) +
                   " starts the description; read = lenient leaves it out");
    }
}

// An empty date field is no finding, as an entry may lack a date. Others are deferred, because a
// wrong layout cuts the field from the wrong columns in line after line.
void ListCheck::checkDate(std::u32string_view date) {
    if (std::all_of(date.begin(), date.end(), isBlank) || isListDate(date)) {
        return;
    }
    date = skipBlanks(date);
    // Ends at a character that is no blank, since a field of blanks alone has returned above.
    while (isBlank(date.back())) {
        date.remove_suffix(1);
    }
    defer(FindingKind::Date, "the date field \"" + utf8(date) + "\" is no date the reader knows");
}

// Returns whether the entry is worth checking further: true where its file is there or no folder
// is known to look in, otherwise whether the page shows the entry at all.
bool ListCheck::checkFile() {
    if (setup_.files == nullptr) {
        return true;
    }
    const AreaFile* file = taken_.file;
    const std::string name = utf8(taken_.name);
    // Counted before the file is judged, together with withoutFile_ below, so that
    // reportAllMissing() can tell whether not one entry found its file.
    ++lookedUp_;
    if (file == nullptr) {
        ++withoutFile_;
        // Marked or hidden, the entry has no link that could fail.
        if (setup_.reading.missing == MissingFile::Show) {
            report(lineNumber_, FindingKind::MissingFile,
                   setup_.reading.links == LinkTarget::Text
                       ? "the link names " + name + ", which is not in the files folder"
                       : "no file in the files folder is named " + name + ", in any case");
        }
        return taken_.shown;
    }
    // The file is there, so the entry is shown with its link as the list spells it.
    if (setup_.reading.links == LinkTarget::Text && file->name != taken_.name) {
        report(lineNumber_, FindingKind::MissingFile,
               "the link names " + name + ", which is not in the files folder; " +
                   utf8(file->name) + " is, and links = disk links to it");
    }
    return true;
}

// The order of the steps counts: the last pending line completes the tallies, the unlisted files
// add their archive troubles before finishList() reports them, and the closing counts come after
// everything that calls report().
void ListCheck::finish() {
    if (pending_) {
        readPending(std::nullopt);
    }
    // The page's entries of the files no entry names, as the stream adds them.
    if (setup_.files != nullptr && setup_.reading.unlisted == UnlistedFiles::Show) {
        // take() is not called for these, so named_ still holds only files that the list names and
        // reportUnlisted() can report the rest.
        entries_.readUnlisted(listing_, [&](const auto& entry) {
            ++unlistedCount_;
            if (entry.describedFromArchive) {
                checkArchive(*entry.file);
            }
        });
    }
    if (!stopped_) {
        finishList();
    }
    if (hiddenEntries_ > 0) {
        report(endLine_, FindingKind::CtrlZ,
               "a Ctrl-Z (byte 26) after this line ends the list, and the " +
                   std::to_string(hiddenLines_) + (hiddenLines_ == 1 ? " line" : " lines") +
                   " after it are not read, " + std::to_string(hiddenEntries_) +
                   (hiddenEntries_ == 1 ? " entry" : " entries") +
                   " among them; read = lenient reads on past it");
    }
    for (size_t kind = 0; kind < kindCounts_.size(); ++kind) {
        if (kindCounts_[kind] > ShownPerKind) {
            const int more = kindCounts_[kind] - ShownPerKind;
            // Goes past report(), which would count this line as one more finding of the kind and
            // hold it back.
            report_(ListFinding{firstUnshown_[kind], static_cast<FindingKind>(kind),
                                std::to_string(more) + (more == 1 ? " more line" : " more lines") +
                                    " like the ones above"});
        }
    }
}

void ListCheck::finishList() {
    const ListEncoding set = setup_.reading.encoding;
    // Read line by line, a list whose every line past ASCII is UTF-8 is read as UTF-8.
    const bool byLine =
        set == ListEncoding::Auto || set == ListEncoding::Guess || setup_.reading.westernByLine;
    // The encoding that the list as a whole is read in, to compare with the detector's. Under
    // Auto, a list with KOI8-R text that is not valid UTF-8 counts as CP437, so a guess of KOI8-R
    // is reported; a list of valid UTF-8 lines counts as UTF-8 and a guess of the same is not.
    const ListEncoding used = !byLine              ? set
                              : allUtf8_           ? ListEncoding::Utf8
                              : isWesternPage(set) ? set
                                                   : ListEncoding::Cp437;
    if (const std::optional<ListEncoding> likely = guess_.likely(); likely && *likely != used) {
        const std::string name(nameOf(*likely, ListEncodingNames));
        report(firstHighLine_, FindingKind::Encoding,
               "the text reads as " + name + " rather than " +
                   std::string(nameOf(used, ListEncodingNames)) + "; encoding = " + name +
                   " reads it so");
    }

    // With 4 names among 10 entries the list counts as a text, with 5 it does not, and a list
    // without entries passes. The return also drops the deferred findings and those on the folder,
    // which would tell nothing about a text.
    if (fileNames_ * 2 < lenientEntries_) {
        report(firstEntryLine_, FindingKind::NotAList,
               "only " + std::to_string(fileNames_) + " of " + std::to_string(lenientEntries_) +
                   " lines that would be entries start with a file name; this is a text, not a "
                   "file list");
        return;
    }

    std::optional<ListFormat> better = layouts_.betterThan(setup_.format);
    // Every line that keeps to an Extended or FILES.LST layout's columns reads its size
    // and date right; a Normal list reads none.
    if (better && detailsRead_ > (hasDetailCells(better) ? layouts_.count(*better) : 0)) {
        // If 6 lines keep to the Extended columns but 8 had size and date read under the area's
        // own letter, a change would lose some, so no other layout is proposed. Against Normal,
        // one line read with its details is enough.
        better.reset();
    }
    // Without a better layout the deferred findings stand for themselves and are reported now.
    // With one they are dropped, as its finding explains them.
    if (!better) {
        for (Deferred& deferred : deferred_) {
            for (int i = 0; i < deferred.count; ++i) {
                // Of 25 deferred findings 11 were kept, so the eleventh is handed in for the
                // remaining 14 as well. report() shows ten and counts the rest, which gives "15
                // more lines" at the end.
                ListFinding& finding =
                    deferred.first[std::min(static_cast<size_t>(i), deferred.first.size() - 1)];
                report(finding.line, finding.kind, finding.text);
            }
        }
    }
    if (better) {
        const std::string letter(1, layoutLetter(*better));
        std::string own = "none";
        if (setup_.format) {
            own = std::to_string(layouts_.count(*setup_.format)) + " to those of " +
                  std::string(1, layoutLetter(*setup_.format)) + ", the area's letter";
        }
        // Placed at the first line that keeps to the better layout, where the sysop can see its
        // columns.
        report(layouts_.firstLine(*better), FindingKind::Layout,
               std::to_string(layouts_.count(*better)) + " of " + std::to_string(layouts_.lines()) +
                   " entry lines keep to the columns of " + letter + ", " + own +
                   "; the area reads better as " + letter);
    }

    if (setup_.files != nullptr) {
        reportUnlisted();
        reportArchives();
        reportCaseClashes();
        reportAllMissing();
    }
}

void ListCheck::reportUnlisted() {
    // Lists kept in the files folder are not files of the area.
    const std::vector<std::string>& lists = setup_.listFileNames;
    // Compares the exact spelling, so a list file whose case differs from the one in the setup is
    // reported like any other file.
    auto isAList = [&](const std::string& name) {
        return std::find(lists.begin(), lists.end(), name) != lists.end();
    };
    std::vector<const AreaFile*> unnamed;
    setup_.files->forEach([&](const AreaFile& file) {
        if (!file.folder && !named_.contains(&file) && !isAList(utf8(file.name))) {
            unnamed.push_back(&file);
        }
    });
    // forEach() visits in no order; sorting keeps the ten that report() shows the same from run to
    // run.
    std::sort(unnamed.begin(), unnamed.end(),
              [](const AreaFile* a, const AreaFile* b) { return utf8(a->name) < utf8(b->name); });
    const bool shown = setup_.reading.unlisted == UnlistedFiles::Show;
    for (const AreaFile* file : unnamed) {
        // Dot files get no entry of their own.
        const bool added = !file->diskName.starts_with('.');
        report(0, FindingKind::UnlistedFile,
               utf8(file->name) + " is in the files folder, but no entry names it" +
                   (!added  ? ""
                    : shown ? "; unlisted = show gives it an entry after the list's"
                            : "; unlisted = show would give it an entry"));
    }
}

// A page of only "(offline)" entries, or of none, is most often a files folder that
// is not where the reading looks.
void ListCheck::reportAllMissing() {
    // Where missing files are shown, checkFile() has reported them one by one. One entry with its
    // file is enough to keep this quiet: 119 missing out of 120 give no finding.
    if (setup_.reading.missing == MissingFile::Show || lookedUp_ == 0 || withoutFile_ < lookedUp_) {
        return;
    }
    const bool one = lookedUp_ == 1;
    const std::string entries =
        one ? "the entry is" : "all " + std::to_string(lookedUp_) + " entries are";
    report(0, FindingKind::AllMissing,
           "no file that the list names is in the files folder, so " + entries +
               (setup_.reading.missing == MissingFile::Mark ? " shown \"(offline)\""
                                                            : " left off the page") +
               "; files = names the folder of the area's files");
}

void ListCheck::reportCaseClashes() {
    std::vector<std::string> clashes;
    setup_.files->forEachCaseClash([&](const std::vector<AreaFile>& spellings) {
        std::string names;
        for (size_t i = 0; i < spellings.size(); ++i) {
            // Three spellings become "A.ZIP, A.zip and a.zip", two are joined by "and" alone.
            names += i == 0 ? "" : i + 1 == spellings.size() ? " and " : ", ";
            names += utf8(spellings[i].name);
        }
        // The spellings come sorted by code points, and the first is the one AreaFiles::find()
        // falls back to when none matches exactly.
        clashes.push_back(names +
                          " in the files folder differ only in case; an entry spelt as "
                          "one of them names it, any other spelling names " +
                          utf8(spellings.front().name));
    });
    // The sets come from an unordered map, so they are sorted here to be reported in the same
    // order each time.
    std::sort(clashes.begin(), clashes.end());
    for (std::string& clash : clashes) {
        report(0, FindingKind::CaseClash, std::move(clash));
    }
}

}  // namespace kolvane
