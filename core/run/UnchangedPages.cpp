#include "core/run/UnchangedPages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace kolvane {
namespace {

constexpr std::chrono::microseconds HelpersAfter{500};

}  // namespace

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

// A page that may stay takes its list's digest now, to decide; any other is built
// whatever its inputs, and its own reading of the list completes them, so that the
// list is read once.
void UnchangedPages::readInputs(std::vector<AreaWork>& areas, size_t jobs) {
    // A page that two areas write is the later one's, made after the earlier one's.
    std::set<size_t> shared;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].samePageBefore) {
            shared.insert(i);
            shared.insert(*areas[i].samePageBefore);
        }
    }
    std::atomic<size_t> next{0};
    const auto readOne = [&](size_t i) {
        if (areas[i].refused || shared.contains(i)) {
            return;
        }
        std::unique_ptr<SeenFolder> seen;
        ListLook look;
        const std::optional<DigestValue> butList = areaInputsButList(areas[i], run_, seen, look);
        if (seen) {
            seenFolders_.keep(i, std::move(seen));
        }
        if (!butList) {
            return;
        }
        DigestValue list;
        if (!look.there) {
            areas_[i].inputs = withListBytes(*butList, std::nullopt);
        } else if (!areas_[i].mayStay) {
            areas[i].inputsButList = butList;
        } else if (run_.files->digestOf(areas[i].list, look.reading, list)) {
            areas_[i].inputs = withListBytes(*butList, list);
        }
    };
    const auto work = [&] {
        for (size_t i = next++; i < areas.size(); i = next++) {
            readOne(i);
        }
    };
    // Most nights each area's inputs are known from the record in microseconds, less
    // than a thread takes to start: helpers join only once the reading proves slow.
    std::vector<std::jthread> helpers;
    const auto started = std::chrono::steady_clock::now();
    for (size_t i = next++; i < areas.size(); i = next++) {
        readOne(i);
        if (helpers.empty() && std::chrono::steady_clock::now() - started > HelpersAfter) {
            for (size_t helper = 1; helper < std::min(jobs, areas.size() - i); ++helper) {
                helpers.emplace_back(work);
            }
        }
    }
}

// Which pages may stay, before any input is read: a page of the record, on disk as the
// record has it, after areas that are all in the record.
void UnchangedPages::findWhichMayStay(const std::vector<AreaWork>& areas) {
    // The name handed on by the areas before, as the record has it; none when an area
    // before has no record of it.
    std::optional<std::u32string> carried = std::u32string();
    for (size_t i = 0; i < areas.size(); ++i) {
        const AreaWork& area = areas[i];
        if (area.refused) {
            continue;  // carries nothing, as an area whose page is not created
        }
        const auto recorded = last_.pages.find(area.page.string());
        const bool known = recorded != last_.pages.end();
        AreaState& state = areas_[i];
        if (mayStay() && known && carried && area.pageOnDisk == recorded->second.onDisk) {
            state.mayStay = true;
            state.nameBefore = *carried;
        }
        if (known) {
            carried = recorded->second.nameAfter;
        } else {
            carried.reset();
        }
    }
}

void UnchangedPages::markAreas(std::vector<AreaWork>& areas, size_t jobs) {
    areas_.assign(areas.size(), AreaState{});
    seenFolders_.reset(areas.size());
    for (AreaWork& area : areas) {
        area.unchanged = false;
        area.partsKey.reset();
        area.inputsButList.reset();
    }
    findWhichMayStay(areas);
    readInputs(areas, jobs);
    for (size_t i = 0; i < areas.size(); ++i) {
        AreaWork& area = areas[i];
        AreaState& state = areas_[i];
        if (state.inputs) {
            area.partsKey = areaPartsKey(*state.inputs, area.number);
        }
        if (!state.mayStay || !state.inputs) {
            continue;
        }
        const PageRecord& recorded = last_.pages.at(area.page.string());
        if (withNameBefore(*state.inputs, run_, state.nameBefore) == recorded.inputs) {
            area.unchanged = true;
            state.leftAlone = true;
            area.nameAfter = recorded.nameAfter;
            area.nameBefore = state.nameBefore;
            if (!run_.extras.any()) {
                seenFolders_.take(i);  // its page is not read again
            }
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
        state.leftAlone = state.leftAlone && results[i].unchanged;
        // As the page read its list, whatever it read.
        if (areas[i].inputsButList && !results[i].unchanged) {
            state.inputs = results[i].inputs;
            areas[i].partsKey.reset();
            if (state.inputs) {
                areas[i].partsKey = areaPartsKey(*state.inputs, areas[i].number);
            }
            files_.keep(areas[i].list, results[i].listRead);
        }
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
    if (!mayStay() || run_.extras.any() || !indexInputs_ || recorded == last_.pages.end() ||
        recorded->second.inputs != *indexInputs_) {
        return false;
    }
    indexOnDisk_ = fileOnDisk(indexPage);
    indexLeftAlone_ = indexOnDisk_ == recorded->second.onDisk;
    return indexLeftAlone_;
}

std::optional<FileOnDisk> UnchangedPages::pageNow(const AreaWork& area,
                                                  const AreaState& state) const {
    return state.leftAlone ? area.pageOnDisk : fileOnDisk(area.page);
}

RunRecord UnchangedPages::record(const std::vector<AreaWork>& areas, bool indexInPlace) const {
    RunRecord record;
    record.files = files_.taken();
    for (size_t i = 0; i < areas.size(); ++i) {
        const AreaState& state = areas_[i];
        if (!state.inputs || !state.written) {
            continue;
        }
        if (const std::optional<FileOnDisk> onDisk = pageNow(areas[i], state)) {
            record.pages[areas[i].page.string()] = PageRecord{
                withNameBefore(*state.inputs, run_, state.nameBefore), *onDisk, state.nameAfter};
        }
    }
    if (indexInPlace && indexInputs_) {
        if (const std::optional<FileOnDisk> onDisk =
                indexLeftAlone_ ? indexOnDisk_ : fileOnDisk(indexPage_)) {
            record.pages[indexPage_.string()] = PageRecord{*indexInputs_, *onDisk, {}};
        }
    }
    return record;
}

}  // namespace kolvane
