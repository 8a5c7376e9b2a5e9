// The reading file lists.ini in the app folder: how each list is read. Section [*]
// holds the defaults of every list; a section named by a list path (as gacfg.dat
// stores it, or any spelling that leads to the same file) overrides them key by key. An absent or
// empty file reads every list with the defaults of ListReading.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Status.h"
#include "core/lists/ListReading.h"

namespace kolvane {

inline constexpr const char* ListReadingsFileName = "lists.ini";
inline constexpr const char* AllListsSection = "*";

// The keys one section sets; the others are left to the section below it.
struct ReadingOverrides {
    std::optional<ReadMode> read;
    std::optional<ListEncoding> encoding;
    std::optional<LetterCase> letterCase;
    std::optional<LinkTarget> links;
    std::optional<DetailSource> details;
    std::optional<MissingFile> missing;
    std::optional<DescriptionSource> descriptions;
    std::optional<UnlistedFiles> unlisted;
    std::optional<CodeColours> colours;
    std::optional<std::string> filesFolder;

    void applyTo(ListReading& reading) const;
    bool operator==(const ReadingOverrides&) const = default;
};

struct ListsFile {
    ReadingOverrides allLists;                                   // [*]
    std::map<std::string, ReadingOverrides, std::less<>> lists;  // by list path

    // The reading of the list stored as `listPath` in gacfg.dat. Of several sections
    // that name it, the one spelt as gacfg.dat stores it wins, else the first by name.
    ListReading readingFor(std::string_view listPath, const std::filesystem::path& appFolder) const;
};

// Reads `file` into `readings`. A missing file is no error. A line that cannot be
// read, an unknown key or value, or a key given twice in a section fails with
// "FILE:LINE" as what failed and the problem as the reason; `readings` is then
// unchanged.
Status readListsFile(const std::filesystem::path& file, ListsFile& readings);

}  // namespace kolvane
