// A page's file from start to end: created to take the old page's place, finished, and
// every failure reported by the page's path (whichever file of the system failed
// beneath it) with the system's reason.
#pragma once

#include <filesystem>
#include <memory>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"

namespace kolvane {

inline Status failedPage(const std::filesystem::path& page, const Status& failure) {
    return failure.about(page.string());
}

// The page's file, to be finished with finishPage.
inline Status createPage(FileSystem& fileSystem, const std::filesystem::path& page,
                         std::unique_ptr<WritableFile>& file) {
    if (Status created = fileSystem.createReplacing(page, Durability::Flushed, file);
        !created.isOk()) {
        return failedPage(page, created);
    }
    return Status::ok();
}

// The last step of a page: what its writer's last flush gave, then the file committed
// in its place; the first failure is reported as the page's.
inline Status finishPage(const std::filesystem::path& page, const Status& flushed,
                         WritableFile& file) {
    if (!flushed.isOk()) {
        return failedPage(page, flushed);
    }
    if (Status committed = file.commit(); !committed.isOk()) {
        return failedPage(page, committed);
    }
    return Status::ok();
}

}  // namespace kolvane
