// How many files an area holds, their bytes and its newest date, as the totals on the
// index page and under an area's heading show them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/lists/EntrySink.h"
#include "core/lists/ListDate.h"

namespace kolvane {

struct AreaTotals {
    long long files = 0;
    // Bytes of the entries with a size; `sizedFiles` of them had one.
    double bytes = 0;
    long long sizedFiles = 0;
    std::optional<CalendarDate> newest;

    void add(const AreaTotals& other);
    // One entry with its size and date, where it has them.
    void count(std::optional<double> size, std::optional<CalendarDate> date);
};

// An entry's size as the totals count it: a blank size field is no size of 0 bytes.
std::optional<double> entrySize(std::string_view sizeField);

// The totals of the entries it is told, for the line under the heading, which is
// written before the entries.
class TotalsCount final : public EntrySink {
public:
    void entry(const ListedEntry& entry) override;
    void continuation(std::string_view) override {}

    AreaTotals totals;
};

// "5 files, 1,583,168 bytes, newest 1997-09-01": the bytes only where some entry has a
// size, the newest date only where some entry has a date.
std::string totalsText(const AreaTotals& totals);
// "1,583,168 bytes".
std::string bytesText(double bytes);

}  // namespace kolvane
