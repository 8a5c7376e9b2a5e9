#include "core/site/SiteExtrasRun.h"

#include <utility>

#include "core/site/SiteFiles.h"

namespace kolvane {

std::string areaTotalsLine(const AreaTotals& totals) {
    std::string line = "<center>" + totalsText(totals) + "</center>";
    line.resize(AreaTotalsLineLength, ' ');
    return line;
}

AreaPageExtras::AreaPageExtras(const SiteExtras& extras, CalendarDate today, AreaCollection* area,
                               std::filesystem::path scratchFolder)
    : extras_(extras), today_(today), area_(area), scratchFolder_(std::move(scratchFolder)) {}

void AreaPageExtras::beginEntries(PageWriter& page) {
    if (area_ == nullptr) {
        return;
    }
    collector_.emplace(extras_, today_, *area_, scratchFolder_);
    if (extras_.totals) {
        totalsLine_ = page.position();
        page.markupLine(std::string(AreaTotalsLineLength, ' '));
    }
}

EntrySink* AreaPageExtras::entrySink() {
    return collector_ ? &*collector_ : nullptr;
}

Status AreaPageExtras::finish(WritableFile& file) {
    if (!collector_) {
        return Status::ok();
    }
    collector_->finish();
    collector_.reset();
    if (totalsLine_) {
        return file.writeAt(*totalsLine_, areaTotalsLine(area_->totals));
    }
    return Status::ok();
}

SiteExtrasRun::SiteExtrasRun(SiteExtras extras, CalendarDate today)
    : extras_(extras), today_(today) {}

AreaPageExtras SiteExtrasRun::areaPage(int areaNumber, const AreaRecord& record,
                                       const std::filesystem::path& scratchFolder) {
    if (!extras_.any()) {
        return AreaPageExtras(extras_, today_, nullptr, scratchFolder);
    }
    AreaCollection* area = nullptr;
    {
        const std::lock_guard lock(mutex_);
        area = &areas_[areaNumber];
    }
    area->areaNumber = areaNumber;
    area->name = record.name;
    area->pageLink = pageLink(record.pageFile);
    area->virtualPath = record.virtualPath;
    return AreaPageExtras(extras_, today_, area, scratchFolder);
}

IndexExtras SiteExtrasRun::indexExtras() const {
    IndexExtras index;
    if (extras_.totals) {
        for (const auto& [number, area] : areas_) {
            // Numbers run from 1 without gaps, the order of the area base.
            index.totals.resize(static_cast<size_t>(number));
            if (area.listRead) {
                index.totals.back() = area.totals;
            }
        }
    }
    index.newFilesDays = extras_.newFilesDays;
    index.feed = extras_.feed;
    index.search = extras_.search;
    return index;
}

void SiteExtrasRun::writeFiles(const ProgramSettings& settings, const PageFrame& frame,
                               const std::function<std::filesystem::path(const char*)>& pathOf,
                               FileSystem& fileSystem, std::vector<Status>& failures) {
    std::vector<AreaCollection*> areas;
    for (auto& [number, area] : areas_) {
        // A collection whose scratch files failed would give files short of its entries.
        if (!area.status.isOk()) {
            failures.push_back(area.status);
            return;
        }
        areas.push_back(&area);
    }
    const SiteFacts facts{settings.siteName, settings.siteUrl, settings.webmasterEmail, today_,
                          extras_.newFilesDays.value_or(0)};
    const auto note = [&](Status written) {
        if (!written.isOk()) {
            failures.push_back(std::move(written));
        }
    };
    if (extras_.newFilesDays) {
        note(writeNewFilesPage(pathOf(NewFilesPageFileName), frame, facts, areas, fileSystem));
    }
    if (extras_.feed) {
        note(writeFilesJson(pathOf(FilesJsonFileName), facts, areas, fileSystem));
        if (extras_.newFilesDays) {
            note(writeNewFilesFeed(pathOf(NewFilesFeedFileName), facts, areas, fileSystem));
        }
    }
    if (extras_.search) {
        note(writeSearchIndex(pathOf(SearchIndexFileName), areas, fileSystem));
        note(writeSearchScript(pathOf(SearchScriptFileName), fileSystem));
    }
}

}  // namespace kolvane
