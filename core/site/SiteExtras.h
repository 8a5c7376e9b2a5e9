// What the site offers beyond a page per area and the index page, each part chosen on
// its own: totals, a page of new files, files.json with a feed, and a search field.
// With none chosen every page is the same as without them.
#pragma once

#include <optional>

namespace kolvane {

// A hundred years of files.
inline constexpr int MaxNewFilesDays = 36600;

struct SiteExtras {
    // The index page and every area page show the number of files, their bytes and the
    // date of the newest one.
    bool totals = false;
    // newfiles.html lists the entries dated within this many days before the run.
    std::optional<int> newFilesDays;
    // files.json of every entry, and newfiles.atom of the new files.
    bool feed = false;
    // A search field on the index page over the entries of every area.
    bool search = false;

    bool any() const { return totals || newFilesDays || feed || search; }
    bool operator==(const SiteExtras&) const = default;
};

}  // namespace kolvane
