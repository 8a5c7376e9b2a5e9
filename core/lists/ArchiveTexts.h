// The descriptions of an area's archives, read ahead on several threads and decoded
// there, so that the one thread that writes the page only looks them up.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/lists/ArchiveDescription.h"
#include "core/lists/AreaFiles.h"
#include "core/lists/ListReading.h"

namespace kolvane {

class ArchiveTexts {
public:
    // How a file's description is read: from the archive, or as a run kept it. `place`
    // is the file's among those wanted, for what a reader keeps of each apart.
    using Reader = std::function<ArchiveDescription(
        const AreaFile& file, const std::filesystem::path& path, size_t place)>;

    // Reads the description of each of `wanted`, files of `files`, on `threads`
    // threads besides the calling one, and its lines (archiveTextLines()) as a page in
    // `encoding` and `letterCase` shows them; `read` is called on them at once.
    void readAhead(const AreaFiles& files, const std::vector<const AreaFile*>& wanted,
                   size_t threads, ListEncoding encoding, LetterCase letterCase,
                   const Reader& read = {});
    // The description read ahead; nullptr for a file not among them.
    const ArchiveDescription* find(const AreaFile& file) const;
    // Its lines; nullptr for a file not among them, or lines in another encoding or case.
    const std::vector<std::u32string>* linesOf(const AreaFile& file, ListEncoding encoding,
                                               LetterCase letterCase) const;

private:
    struct Read {
        ArchiveDescription description;
        std::vector<std::u32string> lines;
    };
    std::unordered_map<const AreaFile*, Read> read_;
    ListEncoding encoding_ = ListEncoding::Auto;
    LetterCase letterCase_ = LetterCase::Keep;
};

}  // namespace kolvane
