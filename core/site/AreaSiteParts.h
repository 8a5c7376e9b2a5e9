// What the site's extras take from one area's entries, gathered while its list is
// read: the totals, the new files and the area's parts of files.json and of the search
// index. One per area, filled by a SitePartsBuilder and merged in area order at the end
// of the run; its size does not grow with the area's entries.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/base/Digest.h"
#include "core/lists/ListDate.h"
#include "core/site/AreaTotals.h"
#include "core/site/OrderedParts.h"

namespace kolvane {

// An entry dated within the days of newfiles.html, for that page and the feed.
struct NewFile {
    int areaNumber = 0;
    int number = 0;  // of its anchor on the area page, in list order
    std::string name;
    std::string link;
    std::optional<double> size;
    CalendarDate date;
    std::string description;  // with its continuation lines, one line each
};

class NewestFiles;
class KeptPartsWriter;

struct AreaSiteParts {
    int areaNumber = 0;  // from 1, in the order of the area base
    std::string name;
    std::string pageLink;  // the area page as the index page links it
    std::string virtualPath;
    bool listRead = false;
    bool partsWhole = false;  // its parts hold all of its list
    AreaTotals totals;
    long long newFileCount = 0;
    // Where its new files go, where newfiles.html is written.
    NewestFiles* newestFiles = nullptr;
    // The area's parts of files.json and of the search index, where chosen.
    OrderedParts* filesJson = nullptr;
    OrderedParts::Part* filesJsonPart = nullptr;
    OrderedParts* searchIndex = nullptr;
    OrderedParts::Part* searchIndexPart = nullptr;
    // Where the parts are kept for the next run, where they are, and the key they are
    // kept under, once known.
    std::shared_ptr<KeptPartsWriter> kept;
    std::optional<DigestValue> keptKey;
};

}  // namespace kolvane
