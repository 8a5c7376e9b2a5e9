// files.json and the search index between two runs: which areas' parts this run
// copies from the files the last run left (the file is as it left it, the area's
// parts are made from the same inputs, and the area's kept parts hold them), and the
// record of the files this run made, for the next.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/run/AreaPages.h"
#include "core/run/RunRecord.h"
#include "core/site/SiteExtrasRun.h"

namespace kolvane {

class SiteFileRanges {
public:
    // `last`: as the record of the last run has them; none for a full run.
    explicit SiteFileRanges(std::map<std::string, SiteFileRecord> last) : last_(std::move(last)) {}

    // What the files in `webRoot` give this run's `areas`, whose parts are kept in
    // `keptFolder` (none: nothing is copied). The old files are open: the run that
    // takes them closes them.
    SiteExtrasRun::FilesBefore open(const std::filesystem::path& webRoot,
                                    const std::vector<AreaWork>& areas,
                                    const std::filesystem::path& keptFolder, CalendarDate today);
    // The files as `made`, on disk now.
    static std::map<std::string, SiteFileRecord> record(
        const std::filesystem::path& webRoot, const std::map<std::string, SiteFileMade>& made,
        const std::vector<AreaWork>& areas);

private:
    std::map<std::string, SiteFileRecord> last_;
};

}  // namespace kolvane
