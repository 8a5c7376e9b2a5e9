#include "core/settings/VirtualPath.h"

namespace kolvane {

std::string normalizeVirtualPath(std::string_view answer) {
    std::string path;
    for (char c : answer) {
        if (c == ':') {
            // A drive letter or the like: the web path starts after it.
            path.clear();
        } else {
            path.push_back(c == '\\' ? '/' : c);
        }
    }
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

}  // namespace kolvane
