#include "core/run/PageKeys.h"

#include <sys/stat.h>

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
    const std::filesystem::path name = page.filename();
    // A link is followed wherever it leads.
    if (!page.is_absolute() || name.empty() || name == "." || name == ".." || isLink) {
        return canonicalKey(page);
    }
    const std::filesystem::path parent = page.parent_path();
    auto [folder, fresh] = folders_.try_emplace(parent.native());
    if (fresh) {
        folder->second = canonicalKey(parent);
    }
    return joinedPath(folder->second, name.native());
}

}  // namespace kolvane
