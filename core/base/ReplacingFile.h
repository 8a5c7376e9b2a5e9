// The file that FileSystem::system() writes: a temporary file in the target's folder
// that takes the target's place in one step on commit, and leaves an old target
// holding the same bytes as it is.
#pragma once

#include <filesystem>
#include <memory>

#include "core/base/DeferredRemoval.h"
#include "core/base/FileSystem.h"

namespace kolvane {

// Over the open file `fd`: unnamed until commit() when `anonymous`, else named
// `temporary`. An old page that a Flushed file replaces goes to `removals`.
std::unique_ptr<WritableFile> replacingFile(int fd, bool anonymous, std::filesystem::path temporary,
                                            std::filesystem::path target, Durability durability,
                                            DeferredRemoval& removals);

}  // namespace kolvane
