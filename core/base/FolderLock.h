// A lock on a folder that one process at a time holds, taken on the folder itself so
// that nothing is written into it; it goes with the holder, even a killed one.
#pragma once

#include <filesystem>

namespace kolvane {

class FolderLock {
public:
    enum class Outcome {
        Held,
        Busy,         // another holds it
        Unavailable,  // the folder cannot be opened: there is nothing to lock
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the lock without waiting.
    Outcome tryLock(const std::filesystem::path& folder);
    // After Busy: waits until the lock is free and takes it; false if that fails.
    bool wait();
    void release();
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace kolvane
