// The record of one line of a list as the entry stream (ListEntries) takes it: what the
// line is for the page and, for an entry, all that the area's reading decided about it.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "core/lists/AreaFiles.h"
#include "core/lists/ListLines.h"
#include "core/text/ColourCodes.h"

namespace kolvane {

// Where a size or a date comes from.
enum class FieldOrigin { None, List, Disk };

// A size or date field: the list's text or the file's on disk.
template <typename Char>
struct EntryDetail {
    FieldOrigin from = FieldOrigin::None;
    std::basic_string_view<Char> listed;  // the list's field, wherever the value comes from
    std::string_view disk;                // from the file on disk
};

// colours = show: the colours the list's codes give the line a record's texts are cut
// from; no marks: the page's own colours throughout.
template <typename Char>
struct LineColours {
    std::basic_string_view<Char> line;  // where the marks' places count from
    std::span<const ColourMark> marks;

    // Where `text` starts in the line; none when it is not cut from it.
    std::optional<size_t> placeOf(std::basic_string_view<Char> text) const {
        const std::less<const Char*> before;
        if (before(text.data(), line.data()) ||
            before(line.data() + line.size(), text.data() + text.size())) {
            return std::nullopt;
        }
        return static_cast<size_t>(text.data() - line.data());
    }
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
    // Of text and description.
    LineColours<Char> colours;
};

}  // namespace kolvane
