/*
 * Keeps what a run knows of its pages, the files it read and the site's files as one sealed text,
 * and reads it back for a later run. A line is a kind word and fields parted by single blanks;
 * names and paths are in hexadecimal, so that a blank or line end within them cannot split a line.
 * Reading gives the whole record or an empty one: a single malformed or repeated line discards it.
 * The looks at files are taken here too, and keptStillHolds() decides by them whether a kept
 * digest may stand for a file's bytes.
 */
#include "core/run/RunRecord.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <charconv>
#include <chrono>
#include <limits>

#include "core/run/SealedFile.h"

namespace kolvane {
namespace {

// Goes into the head both in writing and in reading. A change to a line's fields needs another
// text here, so that records of the two layouts have different heads.
constexpr std::string_view Kind = "kolvane run record 8";
// Far beyond a record of the largest area base: a file larger is no record.
constexpr std::uintmax_t MostRecordBytes = 64 * 1024 * 1024;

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
    // An odd count leaves a digit without its pair. Empty text passes and gives no bytes, so
    // callers that need a path test for an empty one themselves.
    if (text.size() % 2 != 0) {
        return false;
    }
    bytes.resize(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned high = HexValues[static_cast<unsigned char>(text[2 * i])];
        const unsigned low = HexValues[static_cast<unsigned char>(text[2 * i + 1])];
        // The digits' values fit in the low four bits and 16 sets the fifth, so one test finds a
        // bad character in either place: 15 | 16 is 31.
        if ((high | low) > 15) {
            return false;
        }
        // For "4b" high is 4 and low is 11, which gives 64 + 11 = 75.
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    return true;
}

// Undoes LineText::hex() for a name, eight digits a character: "00000041" becomes the bytes 0, 0,
// 0, 65 and so U'A'. An empty word is a valid empty name.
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

// The whole word must be a number: "12x" stops before its end and fails, as do a minus sign and a
// value beyond 64 bits. `number` may have changed even so ("12x" leaves 12), so a caller must drop
// it on failure.
bool numberOf(std::string_view text, std::uint64_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A line's words, split at single blanks; a line has nine at most, so one with more
// is told by its count alone, and no list of words is allocated for each of its lines.
struct Words {
    static constexpr size_t Most = 10;
    std::array<std::string_view, Most> words;
    size_t count = 0;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // Not checked against count: callers test the number of words first.
    std::string_view operator[](size_t i) const { return words[i]; }
};

Words wordsOf(std::string_view line) {
    Words words;
    size_t start = 0;
    // With <= a blank at the end still yields the empty word after it: "a " gives "a" and "", and
    // an empty line gives one empty word. Such lines then fail on their count or kind.
    while (start <= line.size() && words.count < Words::Most) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        words.words[words.count++] = line.substr(start, end - start);
        start = end + 1;
    }
    return words;
}

// Reads the five figures in the order LineText::onDisk() writes them; the caller has made sure
// that the words reach from + 4.
bool onDiskOf(const Words& words, size_t from, FileOnDisk& onDisk) {
    return numberOf(words[from], onDisk.size) && numberOf(words[from + 1], onDisk.modifiedNs) &&
           numberOf(words[from + 2], onDisk.changedNs) && numberOf(words[from + 3], onDisk.inode) &&
           numberOf(words[from + 4], onDisk.device);
}

// A line of the record, its words put straight at the end of the text: a string of
// each word, joined to the next, cost more than the record's reading.
class LineText {
public:
    LineText(std::string& text, std::string_view kind) : text_(text) { text_ += kind; }

    template <typename Number>
    LineText& number(Number value) {
        // Enough for a 64-bit number, which takes 20 characters at most, so the result's error
        // need not be looked at.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_ += ' ';
        text_.append(digits, end);
        return *this;
    }
    LineText& digest(const DigestValue& value) {
        text_ += ' ';
        appendDigestText(text_, value);
        return *this;
    }
    LineText& hex(std::string_view bytes) {
        text_ += ' ';
        appendHexText(text_, bytes);
        return *this;
    }
    // Each character as four bytes, the highest first.
    LineText& hex(std::u32string_view name) {
        std::string bytes;
        for (const char32_t c : name) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                bytes += static_cast<char>((static_cast<std::uint32_t>(c) >> shift) & 0xFF);
            }
        }
        return hex(std::string_view(bytes));
    }
    LineText& onDisk(const FileOnDisk& file) {
        return number(file.size)
            .number(file.modifiedNs)
            .number(file.changedNs)
            .number(file.inode)
            .number(file.device);
    }
    void end() { text_ += '\n'; }

private:
    // The caller's own text, which must outlive this object.
    std::string& text_;
};

bool readFileLine(const Words& words, RunRecord& record) {
    FileRecord list;
    std::string path;
    if (words.size() != 9 || !digestFromText(words[1], list.bytes) ||
        !onDiskOf(words, 2, list.onDisk) || !numberOf(words[7], list.readNs) ||
        !bytesOfHex(words[8], path) || path.empty()) {
        return false;
    }
    // A path seen before makes emplace() report false, which fails the line and with it the
    // record.
    return record.files.emplace(std::move(path), list).second;
}

bool readSiteFileLine(const Words& words, RunRecord& record) {
    SiteFileRecord site;
    std::string path;
    // As long as a file line, but word 7 is the number of areas here and not a time; the kind word
    // alone tells the two apart.
    if (words.size() != 9 || !digestFromText(words[1], site.frame) ||
        !onDiskOf(words, 2, site.onDisk) || !numberOf(words[7], site.areaCount) ||
        !bytesOfHex(words[8], path) || path.empty()) {
        return false;
    }
    return record.siteFiles.emplace(std::move(path), std::move(site)).second;
}

// A part names its site file, which comes before it.
bool readSitePartLine(const Words& words, RunRecord& record) {
    SitePartRecord part;
    std::uint64_t area = 0;
    std::string path;
    // Area numbers start at 1, and the upper limit is tested here so that the cast to int below
    // keeps the value.
    if (words.size() != 6 || !numberOf(words[1], area) || area == 0 ||
        area > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ||
        !digestFromText(words[2], part.key) || !numberOf(words[3], part.offset) ||
        !numberOf(words[4], part.size) || !bytesOfHex(words[5], path)) {
        return false;
    }
    // The path needs no test for being empty, since no site line with an empty path is accepted
    // and the search then finds nothing.
    const auto site = record.siteFiles.find(path);
    return site != record.siteFiles.end() &&
           site->second.parts.emplace(static_cast<int>(area), part).second;
}

// The first word picks the reader. Page lines come last, so an unknown kind fails at the test for
// "page".
bool readPageLine(std::string_view line, RunRecord& record) {
    const Words words = wordsOf(line);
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
        // Widened before multiplying, so that the product is reckoned in 64 bits: 2 s and 5 ns
        // give 2000000005.
        return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u +
               static_cast<std::uint64_t>(time.tv_nsec);
    };
    return FileOnDisk{static_cast<std::uint64_t>(status.st_size), nanoseconds(status.st_mtim),
                      nanoseconds(status.st_ctim), static_cast<std::uint64_t>(status.st_ino),
                      static_cast<std::uint64_t>(status.st_dev)};
}

}  // namespace

std::optional<FileOnDisk> fileOnDisk(const std::filesystem::path& file) {
    // With AT_FDCWD a relative path starts from the working directory.
    return fileOnDiskIn(AT_FDCWD, file.c_str());
}

std::optional<FileOnDisk> fileOnDiskIn(int folder, const char* name) {
    struct stat status {};
    // A link is not followed, so it gives none even where it leads to a regular file.
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return onDiskOf(status);
}

// One lstat() answers both questions, so the two answers cannot come from different moments.
PathLook lookAt(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return {};
    }
    return PathLook{S_ISREG(status.st_mode) ? std::optional(onDiskOf(status)) : std::nullopt,
                    S_ISLNK(status.st_mode)};
}

// Looks at the file that is open, even if its path has come to name another since.
std::optional<FileOnDisk> fileOnDisk(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return onDiskOf(status);
}

// The system clock, because the result is compared with the change times of files; a steady clock
// counts from another start.
std::uint64_t recordClockNs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

// A file changed in the instant it was read would show the same times.
bool keptStillHolds(const std::optional<FileOnDisk>& now, const FileOnDisk& kept,
                    std::uint64_t readNs) {
    // The change must lie more than FileSettleNs before the reading. Were that 10, a file changed
    // at 100 and read at 105 would fail, as 110 is not below 105, and be read again; one read at
    // 111 would pass.
    return now && *now == kept && now->changedNs + FileSettleNs < readNs;
}

// Call this before reading the bytes. The braces evaluate left to right, so the look comes first
// and the clock after it.
DigestReading startDigestReading(const std::filesystem::path& file) {
    return DigestReading{fileOnDisk(file), recordClockNs()};
}

std::optional<FileRecord> recordOfReading(const std::filesystem::path& file,
                                          const DigestReading& start, const DigestValue& bytes) {
    // The same figures before and after the reading tie the bytes to them. A file that was not a
    // regular one at the start gets no record.
    if (!start.before || fileOnDisk(file) != start.before) {
        return std::nullopt;
    }
    // The time from before the reading is kept, so that a change made during it does not count as
    // older than the reading.
    return FileRecord{bytes, *start.before, start.readNs};
}

RunRecord readRunRecord(const std::filesystem::path& file, const std::filesystem::path& appFolder) {
    std::string text;
    const std::optional<std::string_view> body =
        sealedBody(file, sealedHead(Kind, appFolder), MostRecordBytes, text);
    // A record that cannot be used is no error: the caller gets one without entries.
    if (!body) {
        return {};
    }
    RunRecord record;
    std::string_view lines = *body;
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        if (!readPageLine(lines.substr(0, end), record)) {
            return {};
        }
        // Where a last line has no line end, npos + 1 is 0 and nothing is removed. The line is
        // then read once more, and refused as a repeat, which ends the loop.
        lines.remove_prefix(end + 1);
    }
    return record;
}

Status writeRunRecord(FileSystem& fileSystem, const std::filesystem::path& file,
                      const std::filesystem::path& appFolder, const RunRecord& record) {
    std::string text = sealedHead(Kind, appFolder);
    for (const auto& [path, page] : record.pages) {
        // The reader goes by position, so this order must match readPageLine(): inputs in word 1,
        // figures in 2 to 6, the name in 7 and the path in 8.
        LineText(text, "page")
            .digest(page.inputs)
            .onDisk(page.onDisk)
            .hex(std::u32string_view(page.nameAfter))
            .hex(std::string_view(path))
            .end();
    }
    for (const auto& [path, list] : record.files) {
        LineText(text, "file")
            .digest(list.bytes)
            .onDisk(list.onDisk)
            .number(list.readNs)
            .hex(std::string_view(path))
            .end();
    }
    for (const auto& [path, site] : record.siteFiles) {
        LineText(text, "site")
            .digest(site.frame)
            .onDisk(site.onDisk)
            .number(site.areaCount)
            .hex(std::string_view(path))
            .end();
    }
    // A pass of its own after the site lines, since readSitePartLine() refuses a part whose site
    // file has not been read yet.
    for (const auto& [path, site] : record.siteFiles) {
        for (const auto& [area, part] : site.parts) {
            LineText(text, "part")
                .number(area)
                .digest(part.key)
                .number(part.offset)
                .number(part.size)
                .hex(std::string_view(path))
                .end();
        }
    }
    // The seal can take in only what the text holds by now, so new kinds of line belong above it.
    addSeal(text);
    // Not synced, as the pages it describes are not: a record that a power cut leaves
    // torn fails its seal (a full run), and the one before it names pages and lists by
    // what they were then, so that whatever changed since is built again.
    return writeWholeFile(fileSystem, file, Durability::Flushed, text);
}

}  // namespace kolvane
