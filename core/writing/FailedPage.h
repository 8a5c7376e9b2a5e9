// How the run reports a page it could not write: by the page's path, whichever file
// of the system failed beneath it, with the system's reason.
#pragma once

#include <filesystem>

#include "core/base/Status.h"

namespace kolvane {

inline Status failedPage(const std::filesystem::path& page, const Status& failure) {
    return Status::failure(page.string(), failure.reason());
}

}  // namespace kolvane
