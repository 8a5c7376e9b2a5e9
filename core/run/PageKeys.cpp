#include "core/run/PageKeys.h"

#include <sys/stat.h>

#include <string_view>
#include <system_error>

#include "core/base/JoinedPath.h"

namespace kolvane {

std::filesystem::path canonicalKey(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path key = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : key;
}

std::filesystem::path PageKeys::keyOf(const std::filesystem::path& page) {
    struct stat info {};
    return keyOf(page, ::lstat(page.c_str(), &info) == 0 && S_ISLNK(info.st_mode));
}

std::filesystem::path PageKeys::keyOf(const std::filesystem::path& page, bool isLink) {
    return std::filesystem::path(keyTextOf(page, isLink));
}

std::string PageKeys::keyTextOf(const std::filesystem::path& page, bool isLink) {
    // Split by text: a path of steps for each of a board's pages costs more than the key.
    const std::string_view text = page.native();
    const auto [parent, name] = splitPath(text);
    // A link is followed wherever it leads.
    if (text.empty() || text.front() != '/' || name.empty() || name == "." || name == ".." ||
        isLink) {
        return canonicalKey(page).native();
    }
    auto folder = folders_.find(parent);
    if (folder == folders_.end()) {
        folder =
            folders_.try_emplace(std::string(parent), canonicalKey(std::filesystem::path(parent)))
                .first;
    }
    return joinedText(folder->second.native(), name);
}

}  // namespace kolvane
