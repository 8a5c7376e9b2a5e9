/*
 * Builds the parts that surround a page's content. makePageFrame() turns the options and settings
 * into ready strings and flags, and the write functions put them out through a PageWriter. An area
 * page needs writeAreaHead() first, then its entries, then writeAreaFoot() with their count. The
 * strings go through text(), so markup in them reaches the page as it stands and characters beyond
 * ASCII become references.
 */
#include "PageFrame.h"

#include "ListReader.h"
#include "ProgramVersion.h"

namespace kolvane {

PageFrame makePageFrame(const PageOptions& options, const ProgramSettings& settings) {
    PageFrame frame;
    // Any kind other than Color is taken as a picture.
    if (options.backgroundKind == BackgroundKind::Color) {
        frame.bodyTag = "<body bgcolor=\"";
        frame.bodyTag += colorWord(options.backgroundColor);
    } else {
        frame.bodyTag = "<body background=\"";
        frame.bodyTag += options.backgroundPicture;
    }
    frame.bodyTag += "\">";
    // The logo takes the place of the site name in the heading; the title shows the name either
    // way.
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
    page.text("<HTML><TITLE>");
    page.text(frame.siteName);
    page.line("</title>");
    page.line(frame.bodyTag);
    page.line(frame.pageHeading);
}

void writeAreaHead(PageWriter& page, const PageFrame& frame, const std::string& areaName) {
    writePageTop(page, frame);
    page.text("<br><hr><br><center>Current Area:<br><h1>");
    page.text(areaName);
    page.line("</h></center>");
}

void writeAreaFoot(PageWriter& page, const PageFrame& frame, int entryCount) {
    // The closer line ends the table of the area's last entry.
    page.line(EntryCloserLine);
    page.text("<center>Number of files in current area:");
    page.number(entryCount);
    page.endLine();
    if (frame.createIndex) {
        // A relative link, so it leads to a page in the same folder as the area page.
        page.line("<br><br><h4><b><a href=\"idxfilebase.html\">Back to The Index Page</a></b></h>");
    }
    if (frame.emailLink) {
        writeMailLine(page, frame);
    }
    page.text("<br><br><br><center>Pages created with Kolvane /Pro ");
    page.text(ProgramVersion);
    page.line("</center>");
    page.line("</BODY></HTML>");
}

// The address appears twice, as the link's target and as its visible text.
void writeMailLine(PageWriter& page, const PageFrame& frame) {
    page.text("<br><br><center><h4><b><a href=\"mailto:");
    page.text(frame.webmasterEmail);
    page.text("\">Mail to: ");
    page.text(frame.webmasterEmail);
    page.line("</a></b></h></center>");
}

}  // namespace kolvane
