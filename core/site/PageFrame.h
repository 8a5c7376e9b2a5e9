// The lines that frame every page of a run: title, body, heading, the area heading
// and the foot.
#pragma once

#include <string>

#include "core/settings/ProgramSettings.h"
#include "core/site/PageOptions.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

// Computed once per run and written unchanged into every page.
struct PageFrame {
    std::string bodyTag;
    std::string pageHeading;
    std::string siteName;
    std::string webmasterEmail;
    bool emailLink = true;
    bool createIndex = true;
};

PageFrame makePageFrame(const PageOptions& options, const ProgramSettings& settings);

// Title, body and heading line: the start of the area pages and of the index page.
void writePageTop(PageWriter& page, const PageFrame& frame);
// The four head lines of an area page.
void writeAreaHead(PageWriter& page, const PageFrame& frame, const std::string& areaName);
void writeAreaFoot(PageWriter& page, const PageFrame& frame, int entryCount);
// What the area pages and the new files page end with: the link back to the index
// page, the mail line, the program's line and the end of the document.
void writePageEnd(PageWriter& page, const PageFrame& frame);
void writeMailLine(PageWriter& page, const PageFrame& frame);

}  // namespace kolvane
