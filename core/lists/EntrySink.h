// What the area page tells of each file entry besides writing it, for
// the parts of the site drawn from every entry (totals, new files, feed, search).
#pragma once

#include <string_view>

namespace kolvane {

// One entry as its page shows it. Texts are UTF-8, in the case of the page, and
// valid only during the call.
struct ListedEntry {
    int number = 0;  // the entry number of its anchor on the area page
    std::string_view name;
    // Empty where the entry has none: the list's fields, or the file's own where the
    // area's files folder gives them.
    std::string_view sizeField;
    std::string_view dateText;
    std::string_view description;
};

class EntrySink {
public:
    virtual ~EntrySink() = default;
    virtual void entry(const ListedEntry& entry) = 0;
    // A continuation line of the entry before it; not called for continuation lines
    // before the first entry or after a blank line.
    virtual void continuation(std::string_view text) = 0;
};

}  // namespace kolvane
