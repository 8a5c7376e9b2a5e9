#include "core/site/IndexPage.h"

#include <memory>

#include "core/settings/AreaBaseReader.h"
#include "core/writing/FailedPage.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

namespace {

// The last eight characters of the page file, counted in characters, not bytes.
std::string_view linkTarget(std::string_view pageFile) {
    size_t start = pageFile.size();
    for (int characters = 0; characters < 8 && start > 0; ++characters) {
        --start;
        while (start > 0 && (static_cast<unsigned char>(pageFile[start]) & 0xC0) == 0x80) {
            --start;
        }
    }
    return pageFile.substr(start);
}

}  // namespace

Status writeIndexPage(const std::filesystem::path& indexPage, const PageFrame& frame,
                      const std::filesystem::path& areaBaseFile, FileSystem& fileSystem) {
    std::unique_ptr<WritableFile> file;
    if (Status created = fileSystem.createReplacing(indexPage, Durability::Flushed, file);
        !created.isOk()) {
        return failedPage(indexPage, created);
    }
    PageWriter page(*file);
    writePageTop(page, frame);
    page.markupLine("<hr><br><center><h2>File Area Index Page </h><br><hr><br>");

    AreaBaseReader areaBase(areaBaseFile);
    AreaRecord record;
    while (areaBase.next(record)) {
        page.markup("<b><a href=\"");
        page.text(linkTarget(record.pageFile));
        page.markup("\">");
        page.text(record.name);
        page.markupLine("</a></b><br>");
    }
    if (frame.emailLink) {
        writeMailLine(page, frame);
    }
    page.markupLine("</BODY></HTML>");

    if (Status written = page.flush(); !written.isOk()) {
        return failedPage(indexPage, written);
    }
    if (Status committed = file->commit(); !committed.isOk()) {
        return failedPage(indexPage, committed);
    }
    return Status::ok();
}

}  // namespace kolvane
