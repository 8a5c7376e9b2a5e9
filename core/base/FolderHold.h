// A shared hold on a folder: any number of holders at once, and anyone can ask whether
// another holds it. Taken on the folder itself, so nothing is written into it, and of
// another kind than FolderLock's, so a run holding its app folder still takes the
// FolderLock of a web root that is the same folder. It goes with the holder, even a
// killed one.
#pragma once

#include <filesystem>

namespace kolvane {

class FolderHold {
public:
    FolderHold() = default;
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;
    ~FolderHold();

    // False when the folder cannot be opened, or its file system has no such locks:
    // there is nothing to hold then.
    bool hold(const std::filesystem::path& folder);
    // Whether a holder other than this one holds the folder; false without a hold.
    bool othersHold() const;
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace kolvane
