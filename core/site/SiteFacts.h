// What the site's files say of the board and the run.
#pragma once

#include <string>

#include "core/lists/ListDate.h"

namespace kolvane {

// What the files say of the board and the run.
struct SiteFacts {
    std::string siteName;
    std::string siteUrl;  // absolute links and ids in the feed where it names a web site
    std::string webmasterEmail;
    CalendarDate today;
    int newFilesDays = 0;
};

}  // namespace kolvane
