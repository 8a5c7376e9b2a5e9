#include "core/lists/ListReader.h"

#include <algorithm>

#include "core/text/TextCodec.h"
#include "core/writing/DownloadTime.h"

namespace kolvane {

namespace {

// Lines are handled in their own width: bytes for the many lines that are plain
// ASCII, UTF-32 for the others; the rules are the same for both.
template <typename Char>
using Text = std::basic_string_view<Char>;

constexpr size_t NameColumns = 13;
constexpr int NameTrims = 10;

template <typename Char>
struct ClassifiedLine {
    LineKind kind;
    Text<Char> carried;  // the text of a continuation line
};

template <typename Char>
bool allBlanks(Text<Char> text) {
    return std::all_of(text.begin(), text.end(), [](Char c) { return c == Char(' '); });
}

template <typename Char>
ClassifiedLine<Char> classify(Text<Char> line) {
    if (line.size() >= 32 && line[31] == Char('|') && allBlanks(line.substr(0, 31))) {
        return {LineKind::Continuation, line.substr(32)};
    }
    if (line.size() >= 31 && allBlanks(line.substr(0, 31))) {
        return {LineKind::Continuation, line.substr(31)};
    }
    if (line.size() >= 2 && line[0] == Char(' ') &&
        (line[1] == Char('+') || line[1] == Char('>'))) {
        return {LineKind::Continuation, line.substr(2)};
    }
    if (line.empty() || (line.size() == 1 && line[0] == Char(' ')) ||
        (line.size() == 3 && allBlanks(line))) {
        return {LineKind::Blank, {}};
    }
    return {LineKind::Entry, {}};
}

// The `length` characters from column `column` (counted from 1); a field that starts
// beyond the end of the line is empty, one that runs past it is cut short.
template <typename Char>
Text<Char> field(Text<Char> line, size_t column, size_t length) {
    if (column > line.size()) {
        return {};
    }
    return line.substr(column - 1, length);
}

template <typename Char>
Text<Char> fileName(Text<Char> line) {
    size_t length = NameColumns;
    for (int i = 0; i < NameTrims; ++i) {
        const size_t held = std::min(length, line.size());
        if (held > 0 && line[held - 1] == Char(' ')) {
            --length;
        }
    }
    return line.substr(0, std::min(length, line.size()));
}

template <typename Char>
bool startsAlike(std::u32string_view a, Text<Char> b) {
    a = a.substr(0, 5);
    b = b.substr(0, 5);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char32_t x, Char y) { return x == static_cast<char32_t>(y); });
}

void toLowerCaseAscii(std::string& line) {
    for (char& c : line) {
        c = static_cast<char>(c + ((static_cast<unsigned char>(c - 'A') < 26) * 0x20));
    }
}

constexpr const char* TimeLabels[4] = {
    "</B> Min. At 14k4</FONT></TD>",
    "</B> Min. At 28k8</FONT></TD>",
    "</B> Min. At ISDN 64k</FONT></TD>",
    "</B> Min. At ISDN 128K</FONT></TD></TR><PRE>",
};

}  // namespace

int ListReader::writeAreaEntries(LineSource& list, PageWriter& page, const AreaListing& area) {
    virtualPath_ = PageWriter::pageText(area.virtualPath);
    entryCount_ = 0;
    while (list.next(raw_)) {
        if (isAscii(raw_)) {
            toLowerCaseAscii(raw_);
            writeLine(Text<char>(raw_), page, area);
        } else {
            decodeListLine(raw_, line_);
            toLowerCase(line_);
            writeLine(Text<char32_t>(line_), page, area);
        }
    }
    return entryCount_;
}

template <typename Char>
void ListReader::writeLine(std::basic_string_view<Char> line, PageWriter& page,
                           const AreaListing& area) {
    const ClassifiedLine<Char> classified = classify(line);
    if (classified.kind == LineKind::Continuation) {
        page.listText(classified.carried);
        page.endLine();
        return;
    }
    page.markupLine(EntryCloserLine);
    if (classified.kind == LineKind::Blank) {
        return;
    }

    ++entryCount_;
    const Text<Char> name = fileName(line);
    if (area.separateArchives) {
        if (lastEntryName_.empty() || !startsAlike(lastEntryName_, name)) {
            page.markupLine("<hr>");
        }
        lastEntryName_.assign(name.begin(), name.end());
    }
    writeEntryHead(name, page);
    const size_t d = static_cast<size_t>(descriptionColumn(area.format));
    if (hasDetailCells(area.format)) {
        writeDetailCells(line, d, page, area);
    }
    writeDescription(line, d, page);
}

// The anchor, the two links to the file and its name.
template <typename Char>
void ListReader::writeEntryHead(std::basic_string_view<Char> name, PageWriter& page) {
    page.markup("<A NAME=\"");
    page.number(entryCount_);
    // Adjacent lines of fixed markup go out in one piece.
    page.markup(
        "\"></A><TABLE WIDTH=\"100%\" CELLSPADDING=0 CELLSPACING=0 BORDER=3>\r\n"
        "<TR>\r\n"
        "<TD WIDTH=\"20%\" ROWSPAN=4><A HREF=\"");
    page.markup(virtualPath_);
    page.linkTarget(name);
    page.markup(
        "\">\r\n"
        "<A HREF=\"");
    page.markup(virtualPath_);
    page.linkTarget(name);
    page.markup("\"><FONT FACE=ARIAL SIZE=3><B>");
    page.listText(name);
    page.markup(
        "</B></FONT></A></TD>\r\n"
        "<TR>\r\n");
}

// Date, size and the four download times, in the layouts that have them.
template <typename Char>
void ListReader::writeDetailCells(std::basic_string_view<Char> line, size_t d, PageWriter& page,
                                  const AreaListing& area) {
    page.markup(
        "<TD VALIGN=TOP><TABLE WIDTH=\"100%\"cellpadding=0 cellspacing=0 border=1><TR>\r\n"
        "<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Date: <B>");
    page.listText(field(line, d - 10, 9));
    page.markup(
        "</B></FONT></TD>\r\n"
        "<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Size: <B>");
    const Text<Char> sizeField = field(line, d - 18, 7);
    page.listText(sizeField);
    page.markupLine("</B> Bytes.</FONT></TD>");
    const double size = sizeValue(sizeField);
    for (size_t cell = 0; cell < DownloadDivisors.size(); ++cell) {
        page.markup("<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\"><B>");
        const std::string time = downloadTime(size, DownloadDivisors[cell], area.decimalMark);
        if (area.decimalMark < 0x80) {
            page.markup(time);
        } else {
            page.text(time);
        }
        page.markupLine(TimeLabels[cell]);
    }
}

template <typename Char>
void ListReader::writeDescription(std::basic_string_view<Char> line, size_t d, PageWriter& page) {
    page.markupLine("<TR><TD COLSPAN=10><FONT SIZE=\"3\"><B><PRE><center>");
    page.listText(field(line, d + 1, Text<Char>::npos));
    page.endLine();
}

}  // namespace kolvane
