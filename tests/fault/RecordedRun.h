// One generation run in the test's own process, on a file system the test may hand
// it, with every message box recorded. The index question is answered Yes and the
// preview question No, as the batch command answers them.
#pragma once

#include <filesystem>

#include "core/base/FileSystem.h"
#include "core/run/GenerationRun.h"
#include "tests/support/ScriptedOperator.h"

namespace kolvane::test {

struct RecordedRun {
    RunOutcome outcome;
    OperatorRecord record;
};

RecordedRun runGeneration(const std::filesystem::path& appFolder, const PageOptions& options,
                          FileSystem& fileSystem = FileSystem::system());

}  // namespace kolvane::test
