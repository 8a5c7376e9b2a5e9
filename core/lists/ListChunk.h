// A run of consecutive lines of a list as they were read, with what the entry stream
// carried into the first of them, so that the run can be written apart from the rest.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists/HeldLine.h"

namespace kolvane {

// What the entry stream carries from one line of a list to the next.
struct ListLineState {
    std::u32string lastEntryName;  // the group of the name written last, here or before
    int entryCount = 0;            // of the area being read
    bool entrySeen = false;        // in the area being read
    bool hiding = false;           // the entry before was left out, and its continuations go too
    // The entry sink hears continuation lines until the next entry or, read by the
    // columns, a blank line.
    bool entryOpen = false;
    // Read leniently: names alone and the paragraph after them so far, the names
    // first, waiting to be handed out (see ListEntries::read). A chunk that ends
    // with them hands them on to the next.
    std::vector<HeldLine> held;
    size_t heldEntries = 0;
    size_t heldLines = 0;
};

class ListChunk {
public:
    ListLineState before;  // the state before the first line

    void add(std::string_view line) {
        bytes_.append(line);
        ends_.push_back(bytes_.size());
    }
    // The line the list goes on with after the chunk's last, which may underline it.
    void follow(std::string_view line) {
        following_.assign(line);
        followed_ = true;
    }
    std::optional<std::string_view> following() const {
        return followed_ ? std::optional<std::string_view>(following_) : std::nullopt;
    }
    void clear() {
        bytes_.clear();
        ends_.clear();
        read_ = 0;
        followed_ = false;
    }
    size_t byteCount() const { return bytes_.size(); }
    size_t lineCount() const { return ends_.size(); }

    // The lines in order from the first, as LineSource::next hands them out.
    void rewind() { read_ = 0; }
    bool next(std::string& line) {
        std::string_view bytes;
        const bool more = next(bytes);
        line.assign(bytes);
        return more;
    }
    // The line in the chunk's own bytes.
    bool next(std::string_view& line) {
        if (read_ == ends_.size()) {
            return false;
        }
        const size_t start = read_ == 0 ? 0 : ends_[read_ - 1];
        line = std::string_view(bytes_).substr(start, ends_[read_] - start);
        ++read_;
        return true;
    }

private:
    std::string bytes_;
    std::vector<size_t> ends_;
    size_t read_ = 0;
    std::string following_;
    bool followed_ = false;
};

}  // namespace kolvane
