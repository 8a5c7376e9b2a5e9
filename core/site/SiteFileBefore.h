// A site file made of the areas' parts (files.json, the search index) between two
// runs: what a run may take from the file the last run left (the parts of unchanged
// areas, as byte ranges of it), and what it made of it for the next.
#pragma once

#include <map>
#include <set>

#include "core/base/Digest.h"
#include "core/site/OrderedParts.h"

namespace kolvane {

struct SiteFileBefore {
    int fd = -1;  // the old file, open for reading and as the last run left it
    DigestValue frame;
    // Every area of this run is in `ranges`, as many as the last run had.
    bool everyArea = false;
    std::map<int, OrderedParts::Placed> ranges;  // by area number
};

struct SiteFileMade {
    bool leftAsItWas = false;                    // neither built nor compared
    DigestValue frame;                           // of the file's head and end
    std::map<int, OrderedParts::Placed> placed;  // where each area's part went
    std::set<int> wholeAreas;                    // areas whose part holds all of their list
};

}  // namespace kolvane
