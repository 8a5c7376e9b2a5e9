// Blocks of memory that the scratch files of one output share: a piece that fits in
// the blocks left never goes through a file, which would cost the system a second
// write of every byte; the rest spills into files, so memory stays bounded whatever
// the size of the board. Blocks given back are handed out again.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kolvane {

class MemoryBlocks {
public:
    static constexpr size_t BlockSize = 64 * 1024;
    using Block = std::unique_ptr<char[]>;

    explicit MemoryBlocks(size_t bytes) : left_(bytes / BlockSize) {}
    MemoryBlocks(const MemoryBlocks&) = delete;
    MemoryBlocks& operator=(const MemoryBlocks&) = delete;

    // None when all are out.
    Block take() {
        const std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            Block block = std::move(free_.back());
            free_.pop_back();
            return block;
        }
        if (left_ == 0) {
            return nullptr;
        }
        --left_;
        return std::make_unique_for_overwrite<char[]>(BlockSize);
    }
    void giveBack(Block block) {
        const std::lock_guard lock(mutex_);
        free_.push_back(std::move(block));
    }

private:
    std::mutex mutex_;
    std::vector<Block> free_;
    size_t left_;  // blocks not made yet
};

}  // namespace kolvane
