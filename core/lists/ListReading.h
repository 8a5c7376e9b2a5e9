// How one list is read: the options a sysop sets per list in lists.ini. The defaults
// read every list as the columns of its format, lower-cased, with links as shown, so
// a list without options gives the pages it always gave.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/ListEncoding.h"

namespace kolvane {

enum class ReadMode { Exact, Lenient };
enum class LetterCase { Lower, Keep };
// Disk: the link names the file in the files folder whose name matches ignoring case.
enum class LinkTarget { Text, Disk };
// Disk: the detail cells come from the file in the files folder.
enum class DetailSource { List, Disk };
// For an entry whose file is not in the files folder.
enum class MissingFile { Show, Mark, Hide };
// Archive: an entry the list gives no description takes its archive's FILE_ID.DIZ.
enum class DescriptionSource { List, Archive };
// Show: the files of the files folder that no entry names get entries of their own.
enum class UnlistedFiles { Hide, Show };
// Show: the lenient reading writes the text the list's colour codes colour in their
// colours, where Drop only leaves the codes out.
enum class CodeColours { Drop, Show };

struct ListReading {
    ReadMode read = ReadMode::Exact;
    ListEncoding encoding = ListEncoding::Auto;
    // Not a key of lists.ini: set where encoding = guess finds a Western code page, whose
    // lines are then read each in the Western page that fits it (see ListLineDecoder).
    bool westernByLine = false;
    LetterCase letterCase = LetterCase::Lower;
    LinkTarget links = LinkTarget::Text;
    DetailSource details = DetailSource::List;
    MissingFile missing = MissingFile::Show;
    DescriptionSource descriptions = DescriptionSource::List;
    UnlistedFiles unlisted = UnlistedFiles::Hide;
    CodeColours colours = CodeColours::Drop;
    // Where the area's files are, as written in lists.ini (relative to the app folder);
    // empty: the list's own folder.
    std::string filesFolder;

    // Whether the reading looks into the files folder at all.
    bool needsFilesFolder() const {
        return links == LinkTarget::Disk || details == DetailSource::Disk ||
               missing != MissingFile::Show || descriptions == DescriptionSource::Archive ||
               unlisted == UnlistedFiles::Show;
    }

    // Whether it needs the size and date of every file there.
    bool needsFileDetails() const {
        return details == DetailSource::Disk || unlisted == UnlistedFiles::Show;
    }

    bool operator==(const ListReading&) const = default;
};

// The words of lists.ini for each value, in the order of the enumeration; the first
// is the default.
inline constexpr std::array<std::string_view, 2> ReadModeNames{"exact", "lenient"};
inline constexpr std::array<std::string_view, 9> ListEncodingNames{
    "auto", "cp437", "cp850", "cp866", "cp1251", "koi8-r", "latin1", "utf-8", "guess"};
// Lines counted by the encoding they were read in, in the order of ListEncodingNames.
using LinesByEncoding = std::array<int, ListEncodingNames.size()>;
inline constexpr std::array<std::string_view, 2> LetterCaseNames{"lower", "keep"};
inline constexpr std::array<std::string_view, 2> LinkTargetNames{"text", "disk"};
inline constexpr std::array<std::string_view, 2> DetailSourceNames{"list", "disk"};
inline constexpr std::array<std::string_view, 3> MissingFileNames{"show", "mark", "hide"};
inline constexpr std::array<std::string_view, 2> DescriptionSourceNames{"list", "archive"};
inline constexpr std::array<std::string_view, 2> UnlistedFilesNames{"hide", "show"};
inline constexpr std::array<std::string_view, 2> CodeColoursNames{"drop", "show"};

// The keys of lists.ini.
inline constexpr std::string_view ReadKey = "read";
inline constexpr std::string_view EncodingKey = "encoding";
inline constexpr std::string_view CaseKey = "case";
inline constexpr std::string_view LinksKey = "links";
inline constexpr std::string_view FilesKey = "files";
inline constexpr std::string_view DetailsKey = "details";
inline constexpr std::string_view MissingKey = "missing";
inline constexpr std::string_view DescriptionsKey = "descriptions";
inline constexpr std::string_view UnlistedKey = "unlisted";
inline constexpr std::string_view ColoursKey = "colours";

template <typename Enum, size_t N>
std::string_view nameOf(Enum value, const std::array<std::string_view, N>& names) {
    return names[static_cast<size_t>(value)];
}

template <typename Enum, size_t N>
std::optional<Enum> valueNamed(std::string_view name,
                               const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

}  // namespace kolvane
