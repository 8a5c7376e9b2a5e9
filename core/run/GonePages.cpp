#include "core/run/GonePages.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string_view>

#include "core/run/PageKeys.h"

namespace kolvane {
namespace {

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// Removes `page` where it is as the last run left it; names it where it changed since.
void removeIfAsLeft(const std::string& name, const std::filesystem::path& page,
                    const PageRecord& record, GonePages& gone) {
    const std::optional<FileOnDisk> onDisk = fileOnDisk(page);
    if (!onDisk) {
        return;  // gone already, or no file
    }
    if (*onDisk != record.onDisk) {
        gone.left.push_back(name);
        return;
    }
    if (::unlink(page.c_str()) != 0) {
        gone.failures.push_back(Status::fromErrno(name, errno));
        return;
    }
    ++gone.removed;
}

}  // namespace

GonePages removeGonePages(const std::map<std::string, PageRecord>& last,
                          const std::vector<const std::filesystem::path*>& written,
                          const std::filesystem::path& webRoot) {
    GonePages gone;
    // A page of the record spelt as one of this run's is no gone one: on a night most
    // are, and their keys would take a look at each page.
    std::set<std::string_view> spelt;
    for (const std::filesystem::path* page : written) {
        spelt.insert(page->native());
    }
    PageKeys keys;
    std::optional<std::set<std::filesystem::path>> current;
    std::optional<std::filesystem::path> root;
    for (const auto& [name, record] : last) {
        if (spelt.contains(name)) {
            continue;
        }
        if (!current) {
            current.emplace();
            for (const std::filesystem::path* page : written) {
                current->insert(keys.keyOf(*page));
            }
            root = canonicalKey(webRoot);
        }
        const std::filesystem::path page = keys.keyOf(name);
        if (current->contains(page) || !isInside(page, *root)) {
            continue;
        }
        removeIfAsLeft(name, page, record, gone);
    }
    return gone;
}

}  // namespace kolvane
