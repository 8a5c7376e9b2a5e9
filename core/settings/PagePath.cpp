#include "core/settings/PagePath.h"

#include <algorithm>
#include <system_error>

#include "core/base/JoinedPath.h"
#include "core/settings/StoredPath.h"
#include "core/text/ShownText.h"

namespace kolvane {

namespace {

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A name of one step, neither "." nor "..".
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

std::filesystem::path withoutTrailingSeparator(std::filesystem::path path) {
    if (!path.has_filename() && path.has_relative_path()) {
        return path.parent_path();
    }
    return path;
}

}  // namespace

std::filesystem::path webRootFolder(std::string_view webRoot,
                                    const std::filesystem::path& appFolder) {
    if (webRoot.empty()) {
        return {};
    }
    // "//" at the start is the root here as well; lexically_normal() keeps it.
    std::string path = resolveStoredPath(webRoot, appFolder).string();
    path.erase(std::unique(path.begin(), path.end(),
                           [](char a, char b) {
                               return a == b && a == std::filesystem::path::preferred_separator;
                           }),
               path.end());
    return withoutTrailingSeparator(std::filesystem::path(path).lexically_normal());
}

bool isFileSystemRoot(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return false;
    }
    const std::filesystem::path normal = folder.lexically_normal();
    if (normal.has_root_directory() && !normal.has_relative_path()) {
        return true;
    }
    // A link to it, or a way round through other folders.
    std::error_code error;
    return std::filesystem::equivalent(normal, normal.has_root_path() ? normal.root_path() : "/",
                                       error);
}

bool holdsControlCharacter(std::string_view stored) {
    return std::any_of(stored.begin(), stored.end(), isControl);
}

Status pageInWebRoot(const std::filesystem::path& webRoot, std::string_view pageFile,
                     std::filesystem::path& page) {
    page.clear();
    if (holdsControlCharacter(pageFile)) {
        return Status::failure((webRoot / shownText(pageFile)).string(), PageFileControlReason);
    }
    // A plain name, as nearly every page has, is its own normal form.
    if (isPlainName(pageFile)) {
        page = joinedPath(webRoot, pageFile);
        return Status::ok();
    }
    // Resolved against an empty folder, a relative name stays relative.
    const std::filesystem::path name = resolveStoredPath(pageFile, {}).lexically_normal();
    if (name.has_root_path() || (!name.empty() && *name.begin() == "..")) {
        return Status::failure((webRoot / name).lexically_normal().string(), OutsideWebRootReason);
    }
    page = webRoot / name;
    return Status::ok();
}

}  // namespace kolvane
