// One key for every spelling of a page's path (a link followed, "." and ".." gone), so
// that two areas, or a page of the last run and one of this, are known to be one file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace kolvane {

// Two spellings of one page name one file.
std::filesystem::path canonicalKey(const std::filesystem::path& path);

// The same keys, with each folder's canonical form looked up once: that takes a call
// to the system for every folder above it, for each of a board's hundreds of pages.
class PageKeys {
public:
    std::filesystem::path keyOf(const std::filesystem::path& page);
    // The same where the caller looked at the page already: `isLink`, it is a link.
    std::filesystem::path keyOf(const std::filesystem::path& page, bool isLink);
    // The key's text alone, for keys that are only compared: a path made of it would be
    // split into its steps for nothing.
    std::string keyTextOf(const std::filesystem::path& page, bool isLink);

private:
    std::map<std::string, std::filesystem::path, std::less<>> folders_;
};

}  // namespace kolvane
