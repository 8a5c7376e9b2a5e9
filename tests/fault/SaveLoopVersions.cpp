#include "tests/fault/SaveLoopVersions.h"

#include <string>

namespace kolvane::test {

ProgramSettings settingsVersion(int version) {
    const std::string v = std::to_string(version);
    ProgramSettings settings;
    settings.siteName = "Site version " + v + std::string(200, 'n');
    settings.siteUrl = "bbs" + v + ".example.org";
    settings.webmasterEmail = "sysop" + v + "@example.org";
    settings.webRoot = "site" + v + "\\";
    settings.browserPath = "browser-" + v;
    return settings;
}

AreaBase areaBaseVersion(int version) {
    AreaBase base;
    const int areas = version == 0 ? 999 : 700;
    for (int k = 1; k <= areas; ++k) {
        const std::string n = std::to_string(k);
        base.entries.push_back({AreaRecord{"Area " + n + " of version " + std::to_string(version),
                                           "lists\\v" + std::to_string(version) + "\\" + n +
                                               std::string(150, '_') + ".bbs",
                                           version == 0 ? "E" : "L", "/files/" + n + "/", ""},
                                k});
    }
    return base;
}

}  // namespace kolvane::test
