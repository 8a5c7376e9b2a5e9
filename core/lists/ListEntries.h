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
#include "core/lists/HeldLine.h"
#include "core/lists/ListChunk.h"
#include "core/lists/ListEntry.h"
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

class ListEntries {
public:
    // Resets what the stream holds of the area before; keeps the last name.
    void startArea();

    // Reads every line of `list` (a LineSource or a ListChunk) and hands `visit` its
    // record, as ListEntry<char> for a line of ASCII and ListEntry<char32_t> else.
    // Read leniently, names alone on their lines that one paragraph follows each get
    // that paragraph.
    template <typename Lines, typename Visit>
    void read(Lines& list, const AreaListing& area, Visit&& visit) {
        readLines(list, area, visit);
        handOutHeld(visit, false);
    }
    // A chunk of a list: the names it ends with, and their paragraph so far, go on to
    // the next chunk (in the state it carries into it), else to readUnlisted().
    template <typename Visit>
    void readChunk(ListChunk& chunk, const AreaListing& area, Visit&& visit) {
        readLines(chunk, area, visit);
    }
    // One line of bytes as it came from the list; beginLines() first. `after`: the
    // line that follows it, none at the end of the list.
    template <typename Visit>
    void readLine(std::string_view bytes, const AreaListing& area, Visit&& visit,
                  std::optional<std::string_view> after = std::nullopt) {
        const bool ascii = decodeLine(bytes, area);
        // Only a line in column 1 may be a title.
        const bool firstColumn = ascii ? !raw_.empty() && raw_[0] != ' ' && raw_[0] != '\t'
                                       : !line_.empty() && line_[0] != U' ' && line_[0] != U'\t';
        ruleBelow_ = after && firstColumn && area.reading.read == ReadMode::Lenient && area.format
                         ? ruleOf(*after, area)
                         : std::nullopt;
        if (ascii) {
            visit(take(std::string_view(raw_), area));
        } else {
            visit(take(std::u32string_view(line_), area));
        }
    }
    void beginLines(const AreaListing& area);

    // With unlisted = show, after the list: the entries of the files no entry named,
    // in name order.
    // The names a last chunk ended with come first.
    template <typename Visit>
    void readUnlisted(const AreaListing& area, Visit&& visit) {
        handOutHeld(visit, false);
        for (const AreaFile* file : unlistedFiles(area)) {
            visit(takeUnlisted(*file, area));
        }
    }

    // With descriptions = archive: the lines of the entry's description from its
    // archive; empty where the list gives the description or the archive none.
    template <typename Char>
    const std::vector<std::u32string>& archiveLines(const ListEntry<Char>& entry,
                                                    const AreaListing& area);

    // What writing `list` leaves as lastEntryName(); none when it shows no entry. Reads
    // it to its end.
    std::optional<std::u32string> findLastEntryName(LineSource& list, const AreaListing& area);
    // With descriptions = archive: the files whose archives the page asks for a
    // description. Reads `list` to its end.
    std::vector<const AreaFile*> findFilesToDescribe(LineSource& list, const AreaListing& area);

    // A chunk of a list: what the stream carries into it, then its lines read past.
    void skimChunk(ListChunk& chunk, const AreaListing& area);
    // Goes on from what the stream carried into `chunk`.
    void resumeChunk(const ListChunk& chunk) { state_ = chunk.before; }

    int entryCount() const { return state_.entryCount; }
    // The rule on the line after the one read last, under which it may be a title.
    std::optional<RuleSpan> ruleBelow() const { return ruleBelow_; }
    // What the entries of the list read last share, learned from its start (lenient
    // reading of a list file only).
    const ListShape& shape() const { return shape_; }
    // The start of the name shown last, as much as decides the next separator (empty
    // before the first entry of the run).
    const std::u32string& lastEntryName() const { return state_.lastEntryName; }
    // Goes on as if an earlier area had ended with `name`.
    void continueAfter(std::u32string name) { state_.lastEntryName = std::move(name); }

private:
    template <typename Lines, typename Visit>
    void readLines(Lines& list, const AreaListing& area, Visit& visit) {
        beginLines(area);
        if (area.reading.read != ReadMode::Lenient) {
            // Straight from the list's buffer: decodeLine copies it into raw_ as it looks.
            std::string_view bytes;
            while (list.next(bytes)) {
                readLine(bytes, area, visit);
            }
            return;
        }
        // Each line is read knowing the next, which may be the rule under a title.
        bool more = list.next(next_);
        while (more) {
            raw_.swap(next_);
            more = list.next(next_);
            readLine(
                raw_, area, [&](const auto& line) { shareParagraph(line, visit); },
                more ? std::optional<std::string_view>(next_) : following(list));
        }
    }
    static std::optional<std::string_view> following(const LineSource&) { return std::nullopt; }
    static std::optional<std::string_view> following(const ListChunk& chunk) {
        return chunk.following();
    }
    // Holds names alone and the continuations after them until the paragraph ends.
    template <typename Char, typename Visit>
    void shareParagraph(const ListEntry<Char>& line, Visit& visit) {
        const bool alone = line.kind == LineKind::Entry && line.shown &&
                           isBlankText(line.description) && isBlankText(line.size.listed) &&
                           isBlankText(line.date.listed);
        if (alone) {
            if (state_.heldLines > state_.heldEntries || state_.heldEntries == MostHeld) {
                handOutHeld(visit, true);
            }
            hold(line);
            ++state_.heldEntries;
            return;
        }
        if (line.kind == LineKind::Continuation && state_.heldEntries > 0) {
            if (state_.heldLines - state_.heldEntries < MostHeld) {
                hold(line);
                return;
            }
            // A paragraph this long is the last name's alone.
            handOutHeld(visit, false);
        } else {
            handOutHeld(visit, true);
        }
        visit(line);
    }
    // The names held, each with the paragraph when `shared`, else the paragraph after
    // the last of them as the list has it.
    template <typename Visit>
    void handOutHeld(Visit& visit, bool shared) {
        shared = shared && state_.heldEntries > 1;
        for (size_t i = 0; i < state_.heldEntries; ++i) {
            const ListEntry<char32_t> entry = state_.held[i].record();
            visit(entry);
            if (!shared && i + 1 < state_.heldEntries) {
                continue;
            }
            for (size_t c = state_.heldEntries; c < state_.heldLines; ++c) {
                ListEntry<char32_t> continuation = state_.held[c].record();
                continuation.shown = entry.shown;
                continuation.ofEntry = continuation.ofEntry || shared;
                visit(continuation);
            }
        }
        state_.heldEntries = 0;
        state_.heldLines = 0;
    }
    template <typename Char>
    void hold(const ListEntry<Char>& line) {
        if (state_.heldLines == state_.held.size()) {
            state_.held.emplace_back();
        }
        state_.held[state_.heldLines++].hold(line);
    }
    template <typename Char>
    static bool isBlankText(std::basic_string_view<Char> text) {
        return text.find_first_not_of(std::basic_string_view<Char>(BlankChars<Char>)) ==
               std::basic_string_view<Char>::npos;
    }
    template <typename Char>
    static constexpr Char BlankChars[] = {Char(' '), Char('\t'), Char(0)};

    // Where the line of `bytes` is a rule that may underline a title (lenient
    // reading), decoded apart from the line being read.
    std::optional<RuleSpan> ruleOf(std::string_view bytes, const AreaListing& area);
    // Colour codes, decoding and letter case; true: the line is ASCII, in raw_.
    bool decodeLine(std::string_view bytes, const AreaListing& area);
    // The line beyond ASCII in raw_ into line_, its colour marks placed; false.
    bool decodeWide(bool lower, const AreaListing& area);
    void decodeBytes(std::string_view bytes, std::u32string& out, const AreaListing& area);
    void placeColoursInCharacters(const AreaListing& area);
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
    // The line after it, and where it is a rule.
    std::string next_, nextPlain_;
    std::u32string nextLine_;
    std::optional<RuleSpan> ruleBelow_;
    // colours = show: the colours of the line read last, and the bytes between two
    // marks decoded, to place them among the characters.
    std::vector<ColourMark> colours_;
    std::u32string colourPiece_;
    // The line as the list spells it, where it is lower-cased and names are looked up.
    bool spellingKept_ = false;
    std::string spelledRaw_;
    std::u32string spelledLine_;
    std::string diskSize_;
    std::u32string unlistedName_;
    // Kept from chunk to chunk of a list, made only for an encoding other than Auto.
    std::unique_ptr<ListLineDecoder> decoder_;
    ListEncoding decoderEncoding_ = ListEncoding::Auto;
    bool decoderByLine_ = false;
    std::vector<std::u32string> archiveLines_;
    // Names alone and the lines after them held for the paragraph they share, at
    // most: a longer run is written as the list has it.
    static constexpr size_t MostHeld = 16;
    // With `unlisted = show`: the files the list's entries named.
    std::unordered_set<const AreaFile*> named_;
};

}  // namespace kolvane
