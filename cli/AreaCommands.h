// kolvane-gen --add-area, --remove-area and --list-areas: the Area Configuration
// window's "Add area", "Remove Area" and its list of areas, from the command line.
// gacfg.dat comes out as the window leaves it when it is closed.
#pragma once

#include <filesystem>
#include <ostream>

#include "cli/BatchArguments.h"

namespace kolvane {

inline constexpr const char* AppFolderInUseText =
    "The app folder is in use by the desktop program or a run; gacfg.dat was not changed:";

// The exit status of kolvane-gen; what was done goes to `out`, every message to `err`.
int runAreaCommand(const AreaCommand& command, const std::filesystem::path& appFolder,
                   std::ostream& out, std::ostream& err);

}  // namespace kolvane
