/*
 * Builds the strings shared by the pages of a run once, then writes them around each page's
 * content. makePageFrame() settles the choices of background and heading, so the writers just put
 * out its finished tags. The head of an area page extends writePageTop() and its foot ends with
 * writePageEnd(), which other pages can use on their own.
 */
#include "core/site/PageFrame.h"

#include "core/base/ProgramVersion.h"
#include "core/site/AreaPage.h"

namespace kolvane {

PageFrame makePageFrame(const PageOptions& options, const ProgramSettings& settings) {
    PageFrame frame;
    if (options.backgroundKind == BackgroundKind::Color) {
        frame.bodyTag = "<body bgcolor=\"";
        // A colour missing from the colour table would give an empty word here and so an empty
        // bgcolor.
        frame.bodyTag += colorWord(options.backgroundColor);
    } else {
        frame.bodyTag = "<body background=\"";
        frame.bodyTag += options.backgroundPicture;
    }
    frame.bodyTag += "\">";
    // With a logo the picture takes the place of the site name in the heading, and the name then
    // appears only in the title.
    if (options.logoOn) {
        frame.pageHeading = "<center><img src=\"" + options.logoPath + "\"></center>";
    } else {
        frame.pageHeading = "<center><h1>" + settings.siteName + "</h1></center>";
    }
    frame.siteName = settings.siteName;
    frame.webmasterEmail = settings.webmasterEmail;
    frame.emailLink = options.emailLink;
    frame.createIndex = options.createIndex;
    return frame;
}

void writePageTop(PageWriter& page, const PageFrame& frame) {
    page.markup("<HTML><TITLE>");
    page.text(frame.siteName);
    page.markupLine("</title>");
    page.line(frame.bodyTag);
    page.line(frame.pageHeading);
}

void writeAreaHead(PageWriter& page, const PageFrame& frame, const std::string& areaName) {
    writePageTop(page, frame);
    page.markup("<br><hr><br><center>Current Area:<br><h1>");
    page.text(areaName);
    page.markupLine("</h></center>");
}

void writeAreaFoot(PageWriter& page, const PageFrame& frame, int entryCount) {
    // The closer line ends the table of the area's last entry.
    page.markupLine(EntryCloserLine);
    page.markup("<center>Number of files in current area:");
    page.number(entryCount);
    page.endLine();
    writePageEnd(page, frame);
}

void writePageEnd(PageWriter& page, const PageFrame& frame) {
    // Both lines are optional and independent of each other; the program's line and the closing
    // tags follow in either case.
    if (frame.createIndex) {
        page.markupLine(
            "<br><br><h4><b><a href=\"idxfilebase.html\">Back to The Index Page</a></b></h>");
    }
    if (frame.emailLink) {
        writeMailLine(page, frame);
    }
    page.markup("<br><br><br><center>Pages created with Kolvane /Pro ");
    page.text(ProgramVersion);
    page.markupLine("</center>");
    page.markupLine("</BODY></HTML>");
}

void writeMailLine(PageWriter& page, const PageFrame& frame) {
    page.markup("<br><br><center><h4><b><a href=\"mailto:");
    // The address is written twice, as the link's target and as its visible text.
    page.text(frame.webmasterEmail);
    page.markup("\">Mail to: ");
    page.text(frame.webmasterEmail);
    page.markupLine("</a></b></h></center>");
}

}  // namespace kolvane
