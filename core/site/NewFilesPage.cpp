/*
 * Writes the page of new files: a heading with the number of days, one table per area that has new
 * files, and a closing count. The newest files are cut to the page limit first and then grouped by
 * area number, and a single walk over the areas hands each one its run of files. One decoding
 * buffer is created for the whole page and passed down to every row. The output goes through a
 * PageWriter over the created file, and finishPage() ends the work with the writer's flush result.
 */
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "core/site/IndexPage.h"
#include "core/site/NewFilesPage.h"
#include "core/text/TextCodec.h"
#include "core/writing/PageFile.h"
#include "core/writing/PageWriter.h"
#include "core/writing/WebRules.h"

namespace kolvane {

namespace {

// A list's text handed to `write` as the area pages write it: ASCII, nearly every
// text of a list, as it stands, anything else decoded.
template <typename Write>
void writeDecoded(std::string_view utf8, std::u32string& scratch, Write&& write) {
    if (isAscii(utf8)) {
        write(utf8);
        return;
    }
    decodeUtf8(utf8, scratch);
    // The view points into `scratch`, which the next text that is not ASCII overwrites, so `write`
    // must be done with it when it returns.
    write(std::u32string_view(scratch));
}

void writeListText(PageWriter& page, std::string_view utf8, std::u32string& scratch) {
    // The generic lambda is instantiated for both a byte view and a UTF-32 view, so listText()
    // needs to accept either.
    writeDecoded(utf8, scratch, [&](auto text) { page.listText(text); });
}

void writeLinkTarget(PageWriter& page, std::string_view utf8, std::u32string& scratch) {
    writeDecoded(utf8, scratch, [&](auto text) { page.linkTarget(text); });
}

void writeNewFile(PageWriter& page, const AreaSiteParts& area, const std::string& virtualPath,
                  const NewFile& file, std::u32string& scratch) {
    page.markup("<TR><TD WIDTH=\"30%\"><A HREF=\"");
    page.markup(virtualPath);
    writeLinkTarget(page, file.name, scratch);
    page.markup("\"><FONT FACE=ARIAL SIZE=3><B>");
    writeListText(page, file.name, scratch);
    page.markup("</B></FONT></A></TD><TD><FONT FACE=ARIAL SIZE=\"2\">Date: <B>");
    page.markup(isoDate(file.date));
    page.markup("</B></FONT></TD><TD><FONT FACE=ARIAL SIZE=\"2\">");
    // Without a size the cell is left empty but still written: the row keeps its four cells, which
    // the description row below spans with COLSPAN=4.
    if (file.size) {
        page.markup("Size: <B>");
        page.markup(bytesText(*file.size));
        page.markup("</B>");
    }
    page.markup("</FONT></TD><TD><FONT FACE=ARIAL SIZE=\"2\"><A HREF=\"");
    page.text(area.pageLink);
    page.markup(entryFragment(file.number));
    page.markup("\">Entry</A></FONT></TD></TR>\r\n");
    page.markup("<TR><TD COLSPAN=4><FONT SIZE=\"3\"><PRE>");
    writeListText(page, file.description, scratch);
    page.markupLine("</PRE></FONT></TD></TR>");
}

// An area's new files in a table under its name, newest first.
void writeSection(PageWriter& page, const AreaSiteParts& area,
                  std::span<const NewFile* const> files, std::u32string& scratch) {
    page.markup("<br><center><h2><a href=\"");
    page.text(area.pageLink);
    page.markup("\">");
    page.text(area.name);
    page.markupLine("</a></h2></center>");
    page.markupLine("<TABLE WIDTH=\"100%\" CELLPADDING=2 CELLSPACING=0 BORDER=1>");
    // Worked out once per area, since every file link in the section starts with it.
    const std::string virtualPath = PageWriter::pageText(area.virtualPath);
    for (const NewFile* newFile : files) {
        writeNewFile(page, area, virtualPath, *newFile, scratch);
    }
    page.markupLine("</TABLE>");
}

}  // namespace

Status writeNewFilesPage(const std::filesystem::path& file, const PageFrame& frame,
                         const SiteFacts& facts, const std::vector<const AreaSiteParts*>& areas,
                         const std::vector<NewFile>& newest, FileSystem& fileSystem) {
    std::unique_ptr<WritableFile> out;
    if (Status created = createPage(fileSystem, file, out); !created.isOk()) {
        return created;
    }
    PageWriter page(*out);
    writePageTop(page, frame);
    page.markup("<br><hr><br><center>New Files:<br><h1>The last");
    page.number(facts.newFilesDays);
    page.markup(facts.newFilesDays == 1 ? "day" : "days");
    page.markupLine("</h1></center>");

    // By area, each area's newest first as they come.
    std::vector<const NewFile*> listed;
    // The limit is applied while the files are still in newest-first order. Grouping by area
    // before the cut would drop the areas with the highest numbers instead of the oldest files.
    listed.reserve(std::min(newest.size(), NewFilesPageLimit));
    for (const NewFile& newFile : newest) {
        if (listed.size() == NewFilesPageLimit) {
            break;
        }
        listed.push_back(&newFile);
    }
    // A stable sort keeps newest first inside each area: files of areas 2, 1, 2 become 1, 2, 2
    // with the two of area 2 in their former order.
    std::ranges::stable_sort(listed, {}, &NewFile::areaNumber);
    std::u32string scratch;
    auto next = listed.begin();
    long long count = 0;
    for (const AreaSiteParts* area : areas) {
        const auto from = next;
        // `next` only moves forward, so `areas` must be in ascending area number and include the
        // area of every listed file; a file whose area is passed over would hold back all that
        // follow it.
        while (next != listed.end() && (*next)->areaNumber == area->areaNumber) {
            ++next;
        }
        if (from != next) {
            writeSection(page, *area, {from, next}, scratch);
        }
        // Counts every new file of the area, also those beyond the limit: with 2500 new and 2000
        // listed, the lines below name 500 others.
        count += area->newFileCount;
    }
    page.markup("<p><center>Number of new files:");
    page.number(count);
    page.endLine();
    if (count > static_cast<long long>(listed.size())) {
        page.markup("<br>Only the newest");
        page.number(static_cast<long long>(listed.size()));
        page.markup("are listed here; the other");
        page.number(count - static_cast<long long>(listed.size()));
        page.markupLine("are on the area pages.");
    }
    writePageEnd(page, frame);

    return finishPage(file, page.flush(), *out);
}

}  // namespace kolvane
