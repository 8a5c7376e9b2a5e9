/*
 * Turns one folder's archive descriptions into a sealed text and back. Writing puts a head made
 * from the app folder and the folder's key first, then one record for each description in map
 * order, then the seal. Reading asks sealedBody() for what belongs to the same head and takes
 * records off its front until nothing is left. The two sides must agree on the order of the ten
 * numbers and on names that rise, so a change to one needs the same change in the other. The
 * file's name is a digest of the folder's key.
 */
#include "core/run/DescriptionsFile.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>

#include "core/base/Digest.h"
#include "core/run/SealedFile.h"

namespace kolvane {
namespace {

constexpr std::string_view Kind = "kolvane descriptions 1";
constexpr std::string_view NameStart = "folder-";
constexpr std::string_view NameEnd = ".diz";
constexpr size_t DigestDigits = 32;
// Far beyond the descriptions of the largest files folder: a file larger is none.
constexpr std::uintmax_t MostFileBytes = 1024 * 1024 * 1024;

// Writer and reader both build the head here, so they cannot drift apart. The key goes in as hex:
// a line end inside a path cannot break the head's line.
std::string headOf(const std::filesystem::path& appFolder, const std::filesystem::path& folderKey) {
    return sealedHead(Kind, appFolder) + "files " + hexText(folderKey.native()) + '\n';
}

// The number that begins `line`, up to a blank or the end, which it takes.
bool takeNumber(std::string_view& line, std::uint64_t& number) {
    // Without a blank, find() gives npos and min() turns it into the line's length, so the last
    // number reaches to the end.
    const size_t space = std::min(line.find(' '), line.size());
    const auto [end, error] = std::from_chars(line.data(), line.data() + space, number);
    // The number must fill the whole stretch: "12 34" gives 12 and leaves "34", while "12x 34", an
    // empty stretch or a value past 64 bits is refused.
    const bool read = space > 0 && error == std::errc() && end == line.data() + space;
    line.remove_prefix(space == line.size() ? space : space + 1);
    return read;
}

// A description's line ends in the lengths of its text and name, whose bytes follow it
// as they are and end in a line end of their own. Its numbers are taken one by one: a
// folder holds thousands of them. The names come in their order, each after `before`.
bool readDescription(std::string_view& lines, std::string_view& before,
                     const TakeDescription& take) {
    const size_t end = lines.find('\n');
    if (!lines.starts_with("diz ") || end == std::string_view::npos) {
        return false;
    }
    // The four bytes of "diz " hold no line end, so `end` is at least 4 and the subtraction cannot
    // wrap.
    std::string_view line = lines.substr(4, end - 4);
    DescriptionRecord description;
    FileOnDisk& onDisk = description.onDisk;
    std::uint64_t archive = 0;
    std::uint64_t trouble = 0;
    std::uint64_t textLength = 0;
    std::uint64_t nameLength = 0;
    // The same order as writeDescriptionsFile() adds them.
    for (std::uint64_t* number :
         {&onDisk.size, &onDisk.modifiedNs, &onDisk.changedNs, &onDisk.inode, &onDisk.device,
          &description.readNs, &archive, &trouble, &textLength, &nameLength}) {
        if (!takeNumber(line, *number)) {
            return false;
        }
    }
    lines.remove_prefix(end + 1);
    // The lengths come from the file, so they are held against the bytes left. The text's length
    // is checked first, which keeps the subtraction from wrapping. The name must leave one byte
    // for its line end: text 5 and name 3 need 9 bytes, and with 8 left 3 >= 8 - 5 refuses them.
    if (!line.empty() || archive > 1 ||
        trouble > static_cast<std::uint64_t>(ArchiveTrouble::Last) || textLength > lines.size() ||
        nameLength == 0 || nameLength >= lines.size() - textLength ||
        lines[textLength + nameLength] != '\n') {
        return false;
    }
    const std::string_view name = lines.substr(textLength, nameLength);
    // A name is never empty, so an empty `before` can only mean the first record. An equal name is
    // refused too, which rules out duplicates.
    if (!before.empty() && name <= before) {
        return false;
    }
    description.text = lines.substr(0, textLength);
    description.archive = archive == 1;
    description.trouble = static_cast<ArchiveTrouble>(trouble);
    take(std::string(name), std::move(description));
    before = name;
    lines.remove_prefix(textLength + nameLength + 1);
    return true;
}

// The numbers of a description's line, each followed by a blank.
void addNumbers(std::string& text, std::initializer_list<std::uint64_t> numbers) {
    // The largest 64-bit number has 20 digits, so 24 always suffice and to_chars() cannot fail.
    for (const std::uint64_t number : numbers) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, number);
        text.append(digits, written.ptr);
        text += ' ';
    }
}

}  // namespace

std::filesystem::path descriptionsFileOf(const std::filesystem::path& keptFolder,
                                         const std::filesystem::path& folderKey) {
    std::string name(NameStart);
    name += digestText(Digest().addPath(folderKey).value());
    name += NameEnd;
    return keptFolder / name;
}

bool isDescriptionsFileName(std::string_view name) {
    // The length goes first, 7 + 32 + 4 = 43: it keeps start and end from overlapping and the
    // digits' substr() in range.
    if (name.size() != NameStart.size() + DigestDigits + NameEnd.size() ||
        !name.starts_with(NameStart) || !name.ends_with(NameEnd)) {
        return false;
    }
    DigestValue digest;
    return digestFromText(name.substr(NameStart.size(), DigestDigits), digest);
}

bool readDescriptionsFile(const std::filesystem::path& file, const std::filesystem::path& appFolder,
                          const std::filesystem::path& folderKey, const TakeDescription& take) {
    std::string text;
    std::optional<std::string_view> body =
        sealedBody(file, headOf(appFolder, folderKey), MostFileBytes, text);
    if (!body) {
        return false;
    }
    std::string_view before;
    // An empty body is a folder without descriptions and reads as true.
    while (!body->empty()) {
        if (!readDescription(*body, before, take)) {
            return false;
        }
    }
    return true;
}

std::optional<FolderDescriptions> readDescriptionsFile(const std::filesystem::path& file,
                                                       const std::filesystem::path& appFolder,
                                                       const std::filesystem::path& folderKey) {
    FolderDescriptions descriptions;
    if (!readDescriptionsFile(file, appFolder, folderKey,
                              [&descriptions](std::string&& name, DescriptionRecord&& description) {
                                  // The reader lets only rising names through, so each belongs at
                                  // the end and the hint spares the search.
                                  descriptions.emplace_hint(descriptions.end(), std::move(name),
                                                            std::move(description));
                              })) {
        return std::nullopt;
    }
    return descriptions;
}

Status writeDescriptionsFile(FileSystem& fileSystem, const std::filesystem::path& file,
                             const std::filesystem::path& appFolder,
                             const std::filesystem::path& folderKey,
                             const FolderDescriptions& descriptions) {
    std::string text = headOf(appFolder, folderKey);
    for (const auto& [name, description] : descriptions) {
        const FileOnDisk& onDisk = description.onDisk;
        text += "diz ";
        // Nine numbers with a blank after each; the name's length follows without one and closes
        // the line. Text "Demo" and name "A.ZIP" end the line in "4 5", and the next is
        // "DemoA.ZIP".
        addNumbers(text,
                   {onDisk.size, onDisk.modifiedNs, onDisk.changedNs, onDisk.inode, onDisk.device,
                    description.readNs, std::uint64_t{description.archive},
                    static_cast<std::uint64_t>(description.trouble), description.text.size()});
        text += std::to_string(name.size());
        text += '\n';
        text += description.text;
        text += name;
        text += '\n';
    }
    addSeal(text);
    return writeWholeFile(fileSystem, file, Durability::Flushed, text);
}

}  // namespace kolvane
