#include "core/settings/StoredPath.h"

#include <string>

namespace kolvane {

std::filesystem::path resolveStoredPath(std::string_view stored,
                                        const std::filesystem::path& appFolder) {
    std::string text(stored);
    if constexpr (std::filesystem::path::preferred_separator == '/') {
        for (char& c : text) {
            if (c == '\\') {
                c = '/';
            }
        }
    }
    std::filesystem::path path(text);
    if (path.is_relative()) {
        return appFolder / path;
    }
    return path;
}

}  // namespace kolvane
