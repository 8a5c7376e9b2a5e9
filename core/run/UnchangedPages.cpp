#include "core/run/UnchangedPages.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

namespace kolvane {

UnchangedPages::UnchangedPages(RunRecord last, RunInputs run)
    : last_(std::move(last)), files_(std::move(last_.files)), run_(std::move(run)) {
    run_.files = &files_;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    programKnown_ = !error && files_.digestOf(program, run_.program);
}

bool UnchangedPages::mayStay() const {
    return !last_.pages.empty() && programKnown_;
}

void UnchangedPages::readInputs(const std::vector<AreaWork>& areas, size_t jobs) {
    // A page that two areas write is the later one's, made after the earlier one's.
    std::set<size_t> shared;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].samePageBefore) {
            shared.insert(i);
            shared.insert(*areas[i].samePageBefore);
        }
    }
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < areas.size(); i = next++) {
            if (!areas[i].refused && !shared.contains(i)) {
                std::unique_ptr<SeenFolder> seen;
                areas_[i].inputs = areaPageInputs(areas[i], run_, seen);
                if (seen) {
                    seenFolders_.keep(i, std::move(seen));
                }
            }
        }
    };
    std::vector<std::jthread> helpers;
    for (size_t helper = 1; helper < std::min(jobs, areas.size()); ++helper) {
        helpers.emplace_back(work);
    }
    work();
}

void UnchangedPages::markAreas(std::vector<AreaWork>& areas, size_t jobs) {
    areas_.assign(areas.size(), AreaState{});
    seenFolders_.reset(areas.size());
    readInputs(areas, jobs);
    // The name handed on by the areas before, as the record has it; none when an area
    // before has no record of it.
    std::optional<std::u32string> carried = std::u32string();
    for (size_t i = 0; i < areas.size(); ++i) {
        AreaWork& area = areas[i];
        area.unchanged = false;
        AreaState& state = areas_[i];
        area.partsKey.reset();
        if (state.inputs) {
            area.partsKey = areaPartsKey(*state.inputs, area.number);
        }
        if (area.refused) {
            continue;  // carries nothing, as an area whose page is not created
        }
        const auto recorded = last_.pages.find(area.page.string());
        const bool known = recorded != last_.pages.end();
        if (mayStay() && state.inputs && known && carried &&
            withNameBefore(*state.inputs, run_, *carried) == recorded->second.inputs &&
            fileOnDisk(area.page) == recorded->second.onDisk) {
            area.unchanged = true;
            area.nameAfter = recorded->second.nameAfter;
            area.nameBefore = *carried;
            state.nameBefore = *carried;
            if (!run_.extras.any()) {
                seenFolders_.take(i);  // its page is not read again
            }
        }
        if (known) {
            carried = recorded->second.nameAfter;
        } else {
            carried.reset();
        }
    }
}

bool UnchangedPages::takeResults(std::vector<AreaWork>& areas,
                                 const std::vector<AreaWritten>& results) {
    std::vector<bool> again(areas.size(), false);
    bool any = false;
    // As the list reader carried it: the last name an area before handed on.
    std::u32string carried;
    for (size_t i = 0; i < areas.size(); ++i) {
        AreaState& state = areas_[i];
        state.written = results[i].written;
        if (results[i].unchanged && state.written && run_.separateArchives &&
            state.nameBefore != carried) {
            again[i] = true;
            any = true;
        }
        state.nameBefore = carried;
        if (results[i].nameAfter) {
            carried = *results[i].nameAfter;
            state.nameAfter = *results[i].nameAfter;
        }
    }
    if (!any) {
        return false;
    }
    // Written once more: the others stay as this run left them, failed or not.
    for (size_t i = 0; i < areas.size(); ++i) {
        areas[i].unchanged = !again[i];
        areas[i].nameAfter = results[i].nameAfter;
    }
    return true;
}

bool UnchangedPages::indexUnchanged(const std::filesystem::path& indexPage,
                                    const std::filesystem::path& areaBaseFile) {
    indexPage_ = indexPage;
    indexInputs_ = indexPageInputs(areaBaseFile, run_);
    const auto recorded = last_.pages.find(indexPage.string());
    // With the site's extras the index page shows what the areas gave (totals, links).
    return mayStay() && !run_.extras.any() && indexInputs_ && recorded != last_.pages.end() &&
           recorded->second.inputs == *indexInputs_ &&
           fileOnDisk(indexPage) == recorded->second.onDisk;
}

RunRecord UnchangedPages::record(const std::vector<AreaWork>& areas, bool indexInPlace) const {
    RunRecord record;
    record.files = files_.taken();
    for (size_t i = 0; i < areas.size(); ++i) {
        const AreaState& state = areas_[i];
        if (!state.inputs || !state.written) {
            continue;
        }
        if (const std::optional<FileOnDisk> onDisk = fileOnDisk(areas[i].page)) {
            record.pages[areas[i].page.string()] = PageRecord{
                withNameBefore(*state.inputs, run_, state.nameBefore), *onDisk, state.nameAfter};
        }
    }
    if (indexInPlace && indexInputs_) {
        if (const std::optional<FileOnDisk> onDisk = fileOnDisk(indexPage_)) {
            record.pages[indexPage_.string()] = PageRecord{*indexInputs_, *onDisk, {}};
        }
    }
    return record;
}

}  // namespace kolvane
