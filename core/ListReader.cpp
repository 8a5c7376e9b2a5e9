/*
 * Turns the lines of one area's file list into HTML. Each line is decoded, put in lower case and
 * classified: a continuation adds text to the entry before it, a blank line closes a table, and
 * anything else starts a new entry table. Entry fields are cut by column, counted back from the
 * description column of the area's format. An entry's table stays open for continuations until the
 * next entry or blank line, and the last one is left for writeAreaFoot() to close.
 */
#include "ListReader.h"

#include <algorithm>

#include "DownloadTime.h"
#include "TextCodec.h"

namespace kolvane {

namespace {

// The name is cut from the first 13 columns, and up to 10 blanks come off its end, so the cut
// never falls below 3 columns.
constexpr size_t NameColumns = 13;
constexpr int NameTrims = 10;

struct ClassifiedLine {
    LineKind kind;
    std::u32string_view carried;  // the text of a continuation line
};

bool allBlanks(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c == U' '; });
}

// The order of the tests matters. The bar in column 32 is looked for first, or it would be carried
// along as text, and a line of 31 or more blanks counts as a continuation before the blank test is
// reached. `carried` is a view into `line` and lasts only as long as it.
ClassifiedLine classify(std::u32string_view line) {
    if (line.size() >= 32 && line[31] == U'|' && allBlanks(line.substr(0, 31))) {
        return {LineKind::Continuation, line.substr(32)};
    }
    if (line.size() >= 31 && allBlanks(line.substr(0, 31))) {
        return {LineKind::Continuation, line.substr(31)};
    }
    if (line.size() >= 2 && line[0] == U' ' && (line[1] == U'+' || line[1] == U'>')) {
        return {LineKind::Continuation, line.substr(2)};
    }
    if (line.empty() || line == U" " || line == U"   ") {
        return {LineKind::Blank, {}};
    }
    return {LineKind::Entry, {}};
}

// The `length` characters from column `column` (counted from 1); a field that starts
// beyond the end of the line is empty, one that runs past it is cut short.
std::u32string_view field(std::u32string_view line, size_t column, size_t length) {
    // substr() throws when it starts beyond the end, so short lines are caught here. `column` must
    // be at least 1, as 0 would wrap around below.
    if (column > line.size()) {
        return {};
    }
    return line.substr(column - 1, length);
}

// Each round drops one blank from the end and does nothing once a character stands there.
// "readme.txt" padded to 13 columns loses 3 blanks in the first three rounds and keeps its 10
// characters through the other seven.
std::u32string_view fileName(std::u32string_view line) {
    size_t length = NameColumns;
    for (int i = 0; i < NameTrims; ++i) {
        const size_t held = std::min(length, line.size());
        if (held > 0 && line[held - 1] == U' ') {
            --length;
        }
    }
    return line.substr(0, std::min(length, line.size()));
}

// Compares the first five characters, or the whole name if it is shorter: "tools1.zip" and
// "tools2.zip" are alike.
bool startsAlike(std::u32string_view a, std::u32string_view b) {
    return a.substr(0, 5) == b.substr(0, 5);
}

// Read with the same index as DownloadDivisors, so both need the same order and length. The last
// label also ends the table row.
constexpr const char* TimeLabels[4] = {
    "</B> Min. At 14k4</FONT></TD>",
    "</B> Min. At 28k8</FONT></TD>",
    "</B> Min. At ISDN 64k</FONT></TD>",
    "</B> Min. At ISDN 128K</FONT></TD></TR><PRE>",
};

}  // namespace

// `lastEntryName` belongs to the caller, so the grouping of names can carry on from one call to
// the next. The result counts entries only, not blank or continuation lines.
int ListReader::writeAreaEntries(LineSource& list, PageWriter& page, const AreaListing& area,
                                 std::u32string& lastEntryName) {
    const size_t d = static_cast<size_t>(descriptionColumn(area.format));
    int entryCount = 0;
    while (list.next(raw_)) {
        decodeListLine(raw_, line_);
        toLowerCase(line_);
        const ClassifiedLine classified = classify(line_);
        if (classified.kind == LineKind::Continuation) {
            page.listText(classified.carried);
            page.endLine();
            continue;
        }
        page.line(EntryCloserLine);
        if (classified.kind == LineKind::Blank) {
            continue;
        }

        ++entryCount;
        const std::u32string_view name = fileName(line_);
        if (area.separateArchives) {
            if (lastEntryName.empty() || !startsAlike(lastEntryName, name)) {
                page.line("<hr>");
            }
            // Copied, because `name` is a view into `line_`, which the next list line overwrites.
            lastEntryName.assign(name);
        }

        page.text("<A NAME=\"");
        page.number(entryCount);
        page.line("\"></A><TABLE WIDTH=\"100%\" CELLSPADDING=0 CELLSPACING=0 BORDER=3>");
        page.line("<TR>");
        page.text("<TD WIDTH=\"20%\" ROWSPAN=4><A HREF=\"");
        page.text(area.virtualPath);
        page.linkTarget(name);
        page.line("\">");
        page.text("<A HREF=\"");
        page.text(area.virtualPath);
        page.linkTarget(name);
        page.text("\"><FONT FACE=ARIAL SIZE=3><B>");
        page.listText(name);
        page.line("</B></FONT></A></TD>");
        page.line("<TR>");

        // The columns below are unsigned differences, and this guard keeps them from wrapping.
        // With d = 33 the size is cut from columns 15 to 21, the date from 23 to 31 and the
        // description from 34 on.
        if (d > 30) {
            page.line(
                "<TD VALIGN=TOP><TABLE WIDTH=\"100%\"cellpadding=0 cellspacing=0 border=1><TR>");
            page.text("<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Date: <B>");
            page.listText(field(line_, d - 10, 9));
            page.line("</B></FONT></TD>");
            const std::u32string_view sizeField = field(line_, d - 18, 7);
            page.text("<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Size: <B>");
            page.listText(sizeField);
            page.line("</B> Bytes.</FONT></TD>");
            const double size = sizeValue(sizeField);
            for (size_t cell = 0; cell < DownloadDivisors.size(); ++cell) {
                page.text("<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\"><B>");
                page.text(downloadTime(size, DownloadDivisors[cell], area.decimalMark));
                page.line(TimeLabels[cell]);
            }
        }

        page.line("<TR><TD COLSPAN=10><FONT SIZE=\"3\"><B><PRE><center>");
        // npos takes everything up to the end of the line; a line that ends before the description
        // gives an empty text.
        page.listText(field(line_, d + 1, std::u32string_view::npos));
        page.endLine();
    }
    return entryCount;
}

}  // namespace kolvane
