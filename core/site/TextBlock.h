// Text made in place, for the many small pieces of the site's files: room is made for
// the most a piece can take, the piece written straight into it, and the block keeps
// what it came to.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace kolvane {

class TextBlock {
public:
    explicit TextBlock(size_t capacity = 0)
        : block_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

    // At least `bytes` of room from the end of the text on.
    char* room(size_t bytes) {
        if (capacity_ - used_ < bytes) {
            grow(std::max(used_ + bytes, 2 * capacity_));
        }
        return block_.get() + used_;
    }
    // The text now ends at `end`, in the room made last.
    void keep(const char* end) { used_ = static_cast<size_t>(end - block_.get()); }

    std::string_view text() const { return {block_.get(), used_}; }
    size_t size() const { return used_; }
    void clear() { used_ = 0; }

private:
    void grow(size_t capacity) {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(larger.get(), block_.get(), used_);
        block_ = std::move(larger);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> block_;
    size_t capacity_ = 0;
    size_t used_ = 0;
};

}  // namespace kolvane
