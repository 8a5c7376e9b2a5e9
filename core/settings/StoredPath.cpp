/*
 * Brings the separators into the platform's form, then joins a text without a leading "/" to the
 * app folder.
 */
#include "core/settings/StoredPath.h"

#include <string>

#include "core/base/JoinedPath.h"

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
    // Testing for empty first keeps front() off an empty string.
    if (text.empty() || text.front() != '/') {
        return joinedPath(appFolder, text);
    }
    return std::filesystem::path(std::move(text));
}

}  // namespace kolvane
