// The folder of the running program: the app folder of the desktop program, which
// the batch command uses when it is not told another.
#pragma once

#include <filesystem>

namespace kolvane {

// Empty when the system cannot say.
std::filesystem::path executableFolder();

}  // namespace kolvane
