// Opening a path as the settings store it. The stored texts use "\" as separator
// and may be relative; on systems whose separator is "/" each "\" is read as "/",
// and a relative path is taken from the app folder, not the current folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace kolvane {

std::filesystem::path resolveStoredPath(std::string_view stored,
                                        const std::filesystem::path& appFolder);

}  // namespace kolvane
