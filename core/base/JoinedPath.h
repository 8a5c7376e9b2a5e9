// A folder and a relative path below it, joined by their text: the same path as the
// folder's operator/ gives, which splits and copies both into steps first, a cost a
// run pays for each of a board's hundreds of areas.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kolvane {

// `relative` must not begin with a separator; a separator goes between the two where
// the folder has a last step, as with operator/.
inline std::filesystem::path joinedPath(const std::filesystem::path& folder,
                                        std::string_view relative) {
    std::string text;
    text.reserve(folder.native().size() + 1 + relative.size());
    text = folder.native();
    if (!text.empty() && text.back() != '/') {
        text += '/';
    }
    text += relative;
    return std::filesystem::path(std::move(text));
}

}  // namespace kolvane
