// Paths joined and split by their text: the same paths as the folder's operator/ and
// parent_path() give, which split and copy both into steps first, a cost a run pays
// for each of a board's hundreds of areas.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kolvane {

// `relative` must not begin with a separator; a separator goes between the two where
// the folder has a last step, as with operator/.
inline std::string joinedText(std::string_view folder, std::string_view relative) {
    std::string text;
    text.reserve(folder.size() + 1 + relative.size());
    text = folder;
    if (!text.empty() && text.back() != '/') {
        text += '/';
    }
    text += relative;
    return text;
}

inline std::filesystem::path joinedPath(const std::filesystem::path& folder,
                                        std::string_view relative) {
    return std::filesystem::path(joinedText(folder.native(), relative));
}

// A path's text split at its last separator, as parent_path() and filename() would
// split it: the folder is empty where there is no separator, and "/" for a name at
// the root.
struct SplitPath {
    std::string_view folder;
    std::string_view name;
};
inline SplitPath splitPath(std::string_view text) {
    const size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) {
        return {{}, text};
    }
    return {text.substr(0, slash == 0 ? 1 : slash), text.substr(slash + 1)};
}

}  // namespace kolvane
