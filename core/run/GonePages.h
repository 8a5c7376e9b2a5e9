// The pages the last run wrote that no page of this run is (an area removed, or its
// page named anew): each is removed where it lies in the web root and is exactly as
// that run left it, so that the site is the one a run into an empty web root writes.
// One changed since (edited, replaced) is left where it is and named. Without a record
// nothing is removed: a page the record does not name is no page of a run.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/Status.h"
#include "core/run/RunRecord.h"

namespace kolvane {

struct GonePages {
    int removed = 0;
    std::vector<std::filesystem::path> left;  // changed since the last run wrote them
    std::vector<Status> failures;             // could not be removed
};

// `last`: the pages of the last run's record; `written`: every page this run writes
// or leaves, written or failed, held where they are rather than copied.
GonePages removeGonePages(const std::map<std::string, PageRecord>& last,
                          const std::vector<const std::filesystem::path*>& written,
                          const std::filesystem::path& webRoot);

}  // namespace kolvane
