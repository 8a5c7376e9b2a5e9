#include "core/run/GonePages.h"

#include <unistd.h>

#include <cerrno>
#include <set>

#include "core/run/PageKeys.h"

namespace kolvane {
namespace {

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

GonePages removeGonePages(const std::map<std::string, PageRecord>& last,
                          const std::vector<std::filesystem::path>& written,
                          const std::filesystem::path& webRoot) {
    GonePages gone;
    PageKeys keys;
    std::set<std::filesystem::path> current;
    for (const std::filesystem::path& page : written) {
        current.insert(keys.keyOf(page));
    }
    const std::filesystem::path root = canonicalKey(webRoot);
    for (const auto& [name, record] : last) {
        const std::filesystem::path page = keys.keyOf(name);
        if (current.contains(page) || !isInside(page, root)) {
            continue;
        }
        const std::optional<FileOnDisk> onDisk = fileOnDisk(page);
        if (!onDisk) {
            continue;  // gone already, or no file
        }
        if (*onDisk != record.onDisk) {
            gone.left.push_back(name);
            continue;
        }
        if (::unlink(page.c_str()) != 0) {
            gone.failures.push_back(Status::fromErrno(name, errno));
            continue;
        }
        ++gone.removed;
    }
    return gone;
}

}  // namespace kolvane
