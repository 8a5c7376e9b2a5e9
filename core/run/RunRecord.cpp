#include "core/run/RunRecord.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <charconv>
#include <chrono>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <vector>

#include "core/base/ProgramVersion.h"
#include "core/run/PageKeys.h"

namespace kolvane {
namespace {

constexpr std::string_view Magic = "kolvane run record 7";
// Far beyond a record of the largest area base: a file larger is no record.
constexpr std::uintmax_t MostRecordBytes = 64 * 1024 * 1024;

std::string hexOf(std::string_view bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '\0');
    char* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = Hex[byte >> 4];
        *out++ = Hex[byte & 15];
    }
    return text;
}

// The value of each hexadecimal digit, either case; 16 for any other byte.
constexpr auto HexValues = [] {
    std::array<unsigned char, 256> values{};
    values.fill(16);
    for (unsigned c = 0; c < 10; ++c) {
        values['0' + c] = static_cast<unsigned char>(c);
    }
    for (unsigned c = 0; c < 6; ++c) {
        values['a' + c] = values['A' + c] = static_cast<unsigned char>(10 + c);
    }
    return values;
}();

// A record holds thousands of digests in hexadecimal, read digit by digit.
bool bytesOfHex(std::string_view text, std::string& bytes) {
    if (text.size() % 2 != 0) {
        return false;
    }
    bytes.resize(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned high = HexValues[static_cast<unsigned char>(text[2 * i])];
        const unsigned low = HexValues[static_cast<unsigned char>(text[2 * i + 1])];
        if ((high | low) > 15) {
            return false;
        }
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    return true;
}

std::string hexOf(std::u32string_view text) {
    std::string bytes;
    for (const char32_t c : text) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((static_cast<std::uint32_t>(c) >> shift) & 0xFF);
        }
    }
    return hexOf(std::string_view(bytes));
}

bool textOfHex(std::string_view hex, std::u32string& text) {
    std::string bytes;
    if (!bytesOfHex(hex, bytes) || bytes.size() % 4 != 0) {
        return false;
    }
    text.clear();
    for (size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t c = 0;
        for (size_t k = 0; k < 4; ++k) {
            c = (c << 8) | static_cast<unsigned char>(bytes[i + k]);
        }
        text += static_cast<char32_t>(c);
    }
    return true;
}

bool numberOf(std::string_view text, std::uint64_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::string headOf(const std::filesystem::path& appFolder) {
    std::string head(Magic);
    head += "\nversion ";
    head += hexOf(ProgramVersion);
    head += "\nfolder ";
    // The folder as one spelling: a record of the same folder named otherwise still counts.
    head += hexOf(canonicalKey(appFolder).string());
    head += '\n';
    return head;
}

bool onDiskOf(const std::vector<std::string_view>& words, size_t from, FileOnDisk& onDisk) {
    return numberOf(words[from], onDisk.size) && numberOf(words[from + 1], onDisk.modifiedNs) &&
           numberOf(words[from + 2], onDisk.changedNs) && numberOf(words[from + 3], onDisk.inode) &&
           numberOf(words[from + 4], onDisk.device);
}

std::string onDiskText(const FileOnDisk& onDisk) {
    return std::to_string(onDisk.size) + ' ' + std::to_string(onDisk.modifiedNs) + ' ' +
           std::to_string(onDisk.changedNs) + ' ' + std::to_string(onDisk.inode) + ' ' +
           std::to_string(onDisk.device);
}

bool readFileLine(const std::vector<std::string_view>& words, RunRecord& record) {
    FileRecord list;
    std::string path;
    if (words.size() != 9 || !digestFromText(words[1], list.bytes) ||
        !onDiskOf(words, 2, list.onDisk) || !numberOf(words[7], list.readNs) ||
        !bytesOfHex(words[8], path) || path.empty()) {
        return false;
    }
    return record.files.emplace(std::move(path), list).second;
}

// The number that begins `line`, up to a blank or the end, which it takes.
bool takeNumber(std::string_view& line, std::uint64_t& number) {
    const size_t space = line.find(' ');
    const bool read = numberOf(line.substr(0, space), number);
    line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    return read;
}

// A description's line ends in the lengths of its text and path, whose bytes follow
// it as they are and end in a line end of their own. Its numbers are taken one by one:
// a record holds thousands of them.
bool readDescription(std::string_view& lines, RunRecord& record) {
    const size_t end = lines.find('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    std::string_view line = lines.substr(4, end - 4);  // after "diz "
    DescriptionRecord description;
    FileOnDisk& onDisk = description.onDisk;
    std::uint64_t archive = 0;
    std::uint64_t trouble = 0;
    std::uint64_t textLength = 0;
    std::uint64_t pathLength = 0;
    for (std::uint64_t* number :
         {&onDisk.size, &onDisk.modifiedNs, &onDisk.changedNs, &onDisk.inode, &onDisk.device,
          &description.readNs, &archive, &trouble, &textLength, &pathLength}) {
        if (!takeNumber(line, *number)) {
            return false;
        }
    }
    lines.remove_prefix(end + 1);
    if (!line.empty() || archive > 1 ||
        trouble > static_cast<std::uint64_t>(ArchiveTrouble::Last) || textLength > lines.size() ||
        pathLength == 0 || pathLength >= lines.size() - textLength ||
        lines[textLength + pathLength] != '\n') {
        return false;
    }
    description.text = lines.substr(0, textLength);
    std::string path(lines.substr(textLength, pathLength));
    lines.remove_prefix(textLength + pathLength + 1);
    description.archive = archive == 1;
    description.trouble = static_cast<ArchiveTrouble>(trouble);
    return record.descriptions.emplace(std::move(path), std::move(description)).second;
}

bool readSiteFileLine(const std::vector<std::string_view>& words, RunRecord& record) {
    SiteFileRecord site;
    std::string path;
    if (words.size() != 9 || !digestFromText(words[1], site.frame) ||
        !onDiskOf(words, 2, site.onDisk) || !numberOf(words[7], site.areaCount) ||
        !bytesOfHex(words[8], path) || path.empty()) {
        return false;
    }
    return record.siteFiles.emplace(std::move(path), std::move(site)).second;
}

// A part names its site file, which comes before it.
bool readSitePartLine(const std::vector<std::string_view>& words, RunRecord& record) {
    SitePartRecord part;
    std::uint64_t area = 0;
    std::string path;
    if (words.size() != 6 || !numberOf(words[1], area) || area == 0 ||
        area > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ||
        !digestFromText(words[2], part.key) || !numberOf(words[3], part.offset) ||
        !numberOf(words[4], part.size) || !bytesOfHex(words[5], path)) {
        return false;
    }
    const auto site = record.siteFiles.find(path);
    return site != record.siteFiles.end() &&
           site->second.parts.emplace(static_cast<int>(area), part).second;
}

// The numbers of a description's line, each followed by a blank.
void addNumbers(std::string& text, std::initializer_list<std::uint64_t> numbers) {
    for (const std::uint64_t number : numbers) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, number);
        text.append(digits, written.ptr);
        text += ' ';
    }
}

bool readPageLine(std::string_view line, RunRecord& record) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (!words.empty() && words[0] == "file") {
        return readFileLine(words, record);
    }
    if (!words.empty() && words[0] == "site") {
        return readSiteFileLine(words, record);
    }
    if (!words.empty() && words[0] == "part") {
        return readSitePartLine(words, record);
    }
    if (words.size() != 9 || words[0] != "page") {
        return false;
    }
    PageRecord page;
    std::string path;
    if (!digestFromText(words[1], page.inputs) || !onDiskOf(words, 2, page.onDisk) ||
        !textOfHex(words[7], page.nameAfter) || !bytesOfHex(words[8], path) || path.empty()) {
        return false;
    }
    return record.pages.emplace(std::move(path), std::move(page)).second;
}

}  // namespace

namespace {

FileOnDisk onDiskOf(const struct stat& status) {
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u +
               static_cast<std::uint64_t>(time.tv_nsec);
    };
    return FileOnDisk{static_cast<std::uint64_t>(status.st_size), nanoseconds(status.st_mtim),
                      nanoseconds(status.st_ctim), static_cast<std::uint64_t>(status.st_ino),
                      static_cast<std::uint64_t>(status.st_dev)};
}

}  // namespace

std::optional<FileOnDisk> fileOnDisk(const std::filesystem::path& file) {
    return fileOnDiskIn(AT_FDCWD, file.c_str());
}

std::optional<FileOnDisk> fileOnDiskIn(int folder, const char* name) {
    struct stat status {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return onDiskOf(status);
}

std::optional<FileOnDisk> fileOnDisk(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return onDiskOf(status);
}

std::uint64_t recordClockNs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

// A file changed in the instant it was read would show the same times.
bool keptStillHolds(const std::optional<FileOnDisk>& now, const FileOnDisk& kept,
                    std::uint64_t readNs) {
    return now && *now == kept && now->changedNs + FileSettleNs < readNs;
}

DigestReading startDigestReading(const std::filesystem::path& file) {
    return DigestReading{fileOnDisk(file), recordClockNs()};
}

std::optional<FileRecord> recordOfReading(const std::filesystem::path& file,
                                          const DigestReading& start, const DigestValue& bytes) {
    if (!start.before || fileOnDisk(file) != start.before) {
        return std::nullopt;
    }
    return FileRecord{bytes, *start.before, start.readNs};
}

RunRecord readRunRecord(const std::filesystem::path& file, const std::filesystem::path& appFolder) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MostRecordBytes) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return {};
    }
    // The last line is the digest of everything before it: a record cut short or
    // changed reads as none.
    const std::string head = headOf(appFolder);
    const size_t last = text.rfind("\nend ");
    if (text.compare(0, head.size(), head) != 0 || last == std::string::npos ||
        text.back() != '\n') {
        return {};
    }
    const std::string_view body(text.data(), last + 1);
    DigestValue sealed;
    if (!digestFromText(std::string_view(text).substr(last + 5, text.size() - last - 6), sealed) ||
        !(Digest().add(body).value() == sealed)) {
        return {};
    }
    RunRecord record;
    std::string_view lines = body.substr(head.size());
    while (!lines.empty()) {
        if (lines.starts_with("diz ")) {
            if (!readDescription(lines, record)) {
                return {};
            }
            continue;
        }
        const size_t end = lines.find('\n');
        if (!readPageLine(lines.substr(0, end), record)) {
            return {};
        }
        lines.remove_prefix(end + 1);
    }
    return record;
}

Status writeRunRecord(FileSystem& fileSystem, const std::filesystem::path& file,
                      const std::filesystem::path& appFolder, const RunRecord& record) {
    std::string text = headOf(appFolder);
    for (const auto& [path, page] : record.pages) {
        text += "page " + digestText(page.inputs) + ' ' + onDiskText(page.onDisk) + ' ' +
                hexOf(page.nameAfter) + ' ' + hexOf(path) + '\n';
    }
    for (const auto& [path, list] : record.files) {
        text += "file " + digestText(list.bytes) + ' ' + onDiskText(list.onDisk) + ' ' +
                std::to_string(list.readNs) + ' ' + hexOf(path) + '\n';
    }
    for (const auto& [path, description] : record.descriptions) {
        const FileOnDisk& onDisk = description.onDisk;
        text += "diz ";
        addNumbers(text,
                   {onDisk.size, onDisk.modifiedNs, onDisk.changedNs, onDisk.inode, onDisk.device,
                    description.readNs, std::uint64_t{description.archive},
                    static_cast<std::uint64_t>(description.trouble), description.text.size()});
        text += std::to_string(path.size());
        text += '\n';
        text += description.text;
        text += path;
        text += '\n';
    }
    for (const auto& [path, site] : record.siteFiles) {
        text += "site " + digestText(site.frame) + ' ' + onDiskText(site.onDisk) + ' ' +
                std::to_string(site.areaCount) + ' ' + hexOf(path) + '\n';
    }
    for (const auto& [path, site] : record.siteFiles) {
        const std::string pathText = hexOf(path);
        for (const auto& [area, part] : site.parts) {
            text += "part " + std::to_string(area) + ' ' + digestText(part.key) + ' ' +
                    std::to_string(part.offset) + ' ' + std::to_string(part.size) + ' ' + pathText +
                    '\n';
        }
    }
    text += "end " + digestText(Digest().add(text).value()) + '\n';
    return writeWholeFile(fileSystem, file, Durability::Synced, text);
}

}  // namespace kolvane
