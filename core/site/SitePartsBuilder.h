// Fills an AreaSiteParts from the entries the area page hands on. An entry is
// complete when the next one starts or the area ends, since continuation lines add to
// its description.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists/EntrySink.h"
#include "core/site/AreaSiteParts.h"
#include "core/site/SiteExtras.h"
#include "core/site/TextBlock.h"

namespace kolvane {

// What one entry's description gives the site's files: beyond this many bytes it is
// cut, at the start of a character, and ends in the mark, so that the run's memory does
// not grow with an entry's continuation lines. The area page shows it whole.
inline constexpr size_t DescriptionCap = 64 * 1024;
inline constexpr std::string_view DescriptionCutMark = " [cut]";

class SitePartsBuilder final : public EntrySink {
public:
    // New files go on to the newest of the run this many at a time.
    static constexpr size_t NewFilesBatch = 64;

    // `today` is the date of the run, from which the days of the new files count.
    SitePartsBuilder(const SiteExtras& extras, CalendarDate today, AreaSiteParts& area);

    void entry(const ListedEntry& entry) override;
    void continuation(std::string_view text) override;
    // Completes the area's last entry; call once, after the list's last line.
    void finish();
    // What the entries before gave goes on: their text to the site's files, the new
    // files to the newest of the run. For an area that stops before its end; finish()
    // does it too.
    void end();

private:
    // The text of the site's files goes on in blocks of about this size.
    static constexpr size_t HandOnSize = 64 * 1024;
    void finishEntry();
    void addToDescription(std::string_view text);
    void handOn(bool all);
    void writeJson();
    void writeSearchLine();

    const SiteExtras& extras_;
    CalendarDate today_;
    AreaSiteParts& area_;
    bool needsDate_;

    // The entry being read.
    bool open_ = false;
    int number_ = 0;
    std::string name_;
    std::optional<double> size_;
    std::optional<CalendarDate> date_;
    std::string description_;
    bool cut_ = false;  // the description reached DescriptionCap
    std::string link_;
    // The area's files.json and search index text not yet handed on.
    TextBlock json_;
    TextBlock search_;
    long long jsonEntries_ = 0;
    // New files not yet handed on.
    std::vector<NewFile> newFiles_;
};

}  // namespace kolvane
