/*
 * Writes the index page in one pass: the frame's top, the links of the extras, one line per record
 * of the area base, then the sum and the mail line. The totals come from the caller and are
 * matched to the records by position alone, so both must follow the same order. All the writing
 * lies between createPage() and finishPage(), and a page that cannot be created ends the work at
 * once.
 */
#include "core/site/IndexPage.h"

#include <algorithm>
#include <memory>

#include "core/settings/AreaBaseReader.h"
#include "core/writing/PageFile.h"
#include "core/writing/PageWriter.h"
#include "core/writing/WebRules.h"

namespace kolvane {

std::string pageLink(std::string_view pageFile) {
    std::string link(pageFile);
    std::replace(link.begin(), link.end(), '\\', '/');
    return link;
}

namespace {

// The links to the new files and the search field, above the areas.
void writeExtrasHead(PageWriter& page, const IndexExtras& extras) {
    if (extras.newFilesDays) {
        page.markup("<b><a href=\"newfiles.html\">New Files</a></b> (the last");
        page.number(*extras.newFilesDays);
        page.markup(*extras.newFilesDays == 1 ? "day)" : "days)");
        if (extras.feed) {
            page.markup(" <a href=\"newfiles.atom\" type=\"application/atom+xml\">Feed</a>");
        }
        page.markupLine("<br><br>");
    }
    if (extras.search) {
        // Empty where scripts do not run: the page is then the same as without it.
        page.markupLine(
            "<div id=\"kolvane-search\"></div><script src=\"search.js\" defer></script>");
    }
}

// The operator's page file name as it stands, but a control character, which names
// no file and would break the link, percent-encoded.
void writeLinkTarget(PageWriter& page, std::string_view target) {
    // Each turn writes the plain stretch up to the next control character, then that character as
    // a code: "a", 0x01, "b" becomes "a%01b".
    while (!target.empty()) {
        const auto control = std::find_if(target.begin(), target.end(), [](char c) {
            // The cast keeps bytes from 0x80 up out of the test: as a signed char they would be
            // negative and count as below 0x20.
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        const auto plain = static_cast<size_t>(control - target.begin());
        page.text(target.substr(0, plain));
        if (plain == target.size()) {
            break;
        }
        char code[3];
        putPercentCode(code, static_cast<unsigned char>(target[plain]));
        page.markup(std::string_view(code, 3));
        target.remove_prefix(plain + 1);
    }
}

}  // namespace

Status writeIndexPage(const std::filesystem::path& indexPage, const PageFrame& frame,
                      const std::filesystem::path& areaBaseFile, FileSystem& fileSystem,
                      const IndexExtras& extras) {
    std::unique_ptr<WritableFile> file;
    if (Status created = createPage(fileSystem, indexPage, file); !created.isOk()) {
        return created;
    }
    PageWriter page(*file);
    writePageTop(page, frame);
    page.markupLine("<hr><br><center><h2>File Area Index Page </h><br><hr><br>");
    writeExtrasHead(page, extras);

    AreaBaseReader areaBase(areaBaseFile);
    AreaRecord record;
    AreaTotals board;
    // The counter goes up for each record, also for one without totals, or the later areas would
    // show a neighbour's numbers.
    for (size_t area = 0; areaBase.next(record); ++area) {
        page.markup("<b><a href=\"");
        writeLinkTarget(page, pageLink(record.pageFile));
        page.markup("\">");
        page.text(record.name);
        // The list of totals may be shorter than the area base: areas past its end get a plain
        // link.
        if (area < extras.totals.size() && extras.totals[area]) {
            page.markup("</a></b> (");
            page.markup(totalsText(*extras.totals[area]));
            page.markupLine(")<br>");
            board.add(*extras.totals[area]);
        } else {
            page.markupLine("</a></b><br>");
        }
    }
    // Written as soon as the caller gives totals, even if each of them is none; nothing is then
    // added to the sum.
    if (!extras.totals.empty()) {
        page.markup("<br><b>All areas: ");
        page.markup(totalsText(board));
        page.markupLine("</b><br>");
    }
    if (frame.emailLink) {
        writeMailLine(page, frame);
    }
    page.markupLine("</BODY></HTML>");

    return finishPage(indexPage, page.flush(), *file);
}

}  // namespace kolvane
