// Which pages of a run stay as the last run left them, and the record this run leaves
// for the next. A page stays when the digest of its inputs is the recorded one and its
// file is the one the last run left (not removed, not edited, not replaced); it is then
// neither built nor compared. The site's extras are made from the parts of every area,
// which are kept between runs in the app folder: an unchanged area copies its kept
// parts, and only where none fit is its list read again for them (its page is not
// written); the index page is built from them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Digest.h"
#include "core/run/AreaPages.h"
#include "core/run/PageInputs.h"
#include "core/run/RunRecord.h"
#include "core/run/SeenFolders.h"

namespace kolvane {

// What writing an area's page left, as the run takes it in area order.
struct AreaWritten {
    bool written = false;                     // built and in place, or left unchanged
    std::optional<std::u32string> nameAfter;  // as AreaResult::nameAfter
    bool unchanged = false;                   // not written by the last pass
    bool counted = false;                     // told as written or failed
    // As AreaResult::inputs and listRead.
    std::optional<DigestValue> inputs;
    std::optional<FileRecord> listRead;
};

class UnchangedPages {
public:
    // `last` is the record of the run before; an empty one leaves nothing unchanged.
    UnchangedPages(RunRecord last, RunInputs run);

    // Reads the inputs of the areas whose page may stay and marks those whose page
    // stays; a page built whatever its inputs completes them as it reads its list
    // (AreaWork::inputsButList), for takeResults(). The separator an area's page begins
    // with depends on the areas before, so a page stays on the assumption that they
    // hand on what they handed on last time; takeResults() checks it. The inputs are
    // read on `jobs` threads.
    void markAreas(std::vector<AreaWork>& areas, size_t jobs);
    // After the areas are written, each area's outcome in area order. Unmarks the areas
    // whose page stayed though what came in from the areas before changed after all;
    // returns whether there are any, which are then to be written once more.
    bool takeResults(std::vector<AreaWork>& areas, const std::vector<AreaWritten>& results);

    // The files folders the inputs read, for the pages.
    SeenFolders& seenFolders() { return seenFolders_; }

    bool indexUnchanged(const std::filesystem::path& indexPage,
                        const std::filesystem::path& areaBaseFile);
    // The record of this run, of the pages as they are on disk now; pages that failed
    // are left out, so that the next run builds them.
    RunRecord record(const std::vector<AreaWork>& areas, bool indexInPlace) const;

private:
    struct AreaState {
        // In the record, its file as the record has it, after areas all in the record.
        bool mayStay = false;
        std::optional<DigestValue> inputs;  // none: never left unchanged
        std::u32string nameBefore;          // as taken when it was marked, else as written
        bool written = false;
        std::u32string nameAfter;
        // Neither built nor compared in any pass: its page is as the run looked at it.
        bool leftAlone = false;
    };

    bool mayStay() const;
    // The page as the record is to have it: a page left alone as the run looked at it.
    std::optional<FileOnDisk> pageNow(const AreaWork& area, const AreaState& state) const;
    void findWhichMayStay(const std::vector<AreaWork>& areas);
    void readInputs(std::vector<AreaWork>& areas, size_t jobs);

    RunRecord last_;
    FileDigests files_;
    SeenFolders seenFolders_;
    RunInputs run_;
    bool programKnown_ = false;
    std::vector<AreaState> areas_;
    std::filesystem::path indexPage_;
    std::optional<DigestValue> indexInputs_;
    std::optional<FileOnDisk> indexOnDisk_;  // as indexUnchanged() looked at it
    bool indexLeftAlone_ = false;
};

}  // namespace kolvane
