// The app folder: where pcfg.dat, gacfg.dat and lists.ini lie, and where a relative
// path in them starts. Both programs take the folder of their executable unless
// --app-folder names another; this is the one meaning of both.
#pragma once

#include <filesystem>
#include <string>

#include "core/base/Status.h"
#include "core/settings/ProgramSettings.h"

namespace kolvane {

inline constexpr const char* AppFolderOption = "--app-folder";

// The folder of the running program; empty when the system cannot say.
std::filesystem::path programFolder();

// The folder that --app-folder `given` names: taken from the current folder when
// relative, without "." steps. Fails, naming `given`, when it is empty or there is no
// current folder.
Status appFolderFrom(const std::string& given, std::filesystem::path& folder);

// Whether the app folder is a folder; fails telling so.
Status appFolderPresent(const std::filesystem::path& appFolder);

// `path` as the check names it: from the app folder where it lies inside it, else as
// it is, so that a line shows what is wrong before it runs out of sight.
std::filesystem::path fromAppFolder(const std::filesystem::path& path,
                                    const std::filesystem::path& appFolder);

// What a run needs of the app folder before it writes: the folder, pcfg.dat in it with
// at least four lines, and a web root in `settings` that names a folder. Fails with
// "app folder FOLDER" as what failed and what is missing there as the reason.
Status setupCheck(const std::filesystem::path& appFolder, const ProgramSettings& settings);

}  // namespace kolvane
