// The files in an area's files folder, read with one directory read, so that every
// entry of the area finds its file without a lookup on disk of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/Status.h"

namespace kolvane {

struct AreaFile {
    std::u32string name;   // as on disk
    std::string diskName;  // the bytes of that name, to open it by
    std::uintmax_t size = 0;
    std::string date;     // MM-DD-YY of the last change, local time
    bool folder = false;  // an entry may name a folder, but none needs to
};

class AreaFiles {
public:
    // Fails, naming the folder, when it cannot be read to its end (missing, not a
    // folder, an unmounted disk): that is no empty folder. `withDetails` also reads the
    // size and date of every file.
    static Status read(const std::filesystem::path& folder, bool withDetails, AreaFiles& files);

    // The file spelt as `name`, else the one named so ignoring case (of several, the
    // first by code points). nullptr when there is none. Threads may look up at once.
    const AreaFile* find(std::u32string_view name) const;
    const AreaFile* find(std::string_view asciiName) const;

    size_t size() const { return count_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path pathOf(const AreaFile& file) const;
    // Every file, in no order.
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const auto& [folded, files] : byFoldedName_) {
            for (const AreaFile& file : files) {
                visit(file);
            }
        }
    }
    // Every set of files whose names differ only in case, each sorted by code points.
    template <typename Visit>
    void forEachCaseClash(Visit visit) const {
        for (const auto& [folded, files] : byFoldedName_) {
            if (files.size() > 1) {
                visit(files);
            }
        }
    }

private:
    // The file of `name`, whose copy stands in `folded`.
    template <typename Char>
    const AreaFile* findFolding(std::basic_string_view<Char> name, std::u32string& folded) const;

    std::unordered_map<std::u32string, std::vector<AreaFile>> byFoldedName_;
    size_t count_ = 0;
    std::filesystem::path folder_;
};

// "the files folder F cannot be read: REASON", for a failure of AreaFiles::read.
std::string unreadableFolderText(const Status& failure);

// Lower case for matching names: Latin, Greek and Cyrillic capitals.
void foldCase(std::u32string& text);

}  // namespace kolvane
