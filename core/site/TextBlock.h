// Text made in place, for the many small pieces of the site's files: room is made for
// the most a piece can take, the piece written straight into it, and the block keeps
// what it came to.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace kolvane {

class TextBlock {
public:
    // At least `bytes` of room from the end of the text on.
    char* room(size_t bytes) {
        if (block_.size() - used_ < bytes) {
            block_.resize(std::max(used_ + bytes, 2 * block_.size()));
        }
        return block_.data() + used_;
    }
    // The text now ends at `end`, in the room made last.
    void keep(const char* end) { used_ = static_cast<size_t>(end - block_.data()); }

    std::string_view text() const { return {block_.data(), used_}; }
    size_t size() const { return used_; }
    void clear() { used_ = 0; }

private:
    std::string block_;
    size_t used_ = 0;
};

}  // namespace kolvane
