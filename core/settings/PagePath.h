// Where the run's pages go: the web root as the system names it, and each page file
// inside it. A stored path that holds a control character names no file, and a page
// file name may not lead out of the web root.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/Status.h"

namespace kolvane {

// The web root's folder in the system's form: "\" read as the separator, taken from
// the app folder when relative, without "." and ".." steps, doubled separators or a
// separator at the end. Empty for an empty web root.
std::filesystem::path webRootFolder(std::string_view webRoot,
                                    const std::filesystem::path& appFolder);

// Whether `folder` is the root of the file system, by its name or as the same folder.
bool isFileSystemRoot(const std::filesystem::path& folder);

// A byte below 32 or 127.
bool holdsControlCharacter(std::string_view stored);

// The page `pageFile` in `webRoot` (a webRootFolder()). Fails, naming the page, when
// the name holds a control character or leads out of the web root: an absolute
// path, or ".." above it. Sub-folders inside it are fine.
Status pageInWebRoot(const std::filesystem::path& webRoot, std::string_view pageFile,
                     std::filesystem::path& page);

inline constexpr const char* PageFileControlReason = "the page file name holds a control character";
inline constexpr const char* ListPathControlReason = "the list path holds a control character";
inline constexpr const char* OutsideWebRootReason = "the page file name leads out of the web root";

}  // namespace kolvane
