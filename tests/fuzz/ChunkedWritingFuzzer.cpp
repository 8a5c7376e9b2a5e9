// Any bytes as a large list, cut into chunks of a few lines or bytes: the entries
// written in chunks on several threads are byte for byte those written whole, with
// the same count, and the name carried to the next area is the name of the last
// entry on the page. The first four bytes choose the format, the reading, the files
// folder, the name carried in and the chunks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/site/AreaPage.h"
#include "core/site/ChunkedEntries.h"
#include "core/text/LineSource.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/support/StringFile.h"

using namespace kolvane;
using namespace kolvane::fuzz;

namespace {

constexpr size_t OptionBytes = 4;
constexpr std::string_view NameMarkup = "<FONT FACE=ARIAL SIZE=3><B>";

// Names that differ only in case, a folder, and names lists of the corpus use.
const std::filesystem::path& filesFolder() {
    static const std::filesystem::path folder = [] {
        for (const char* name : {"GAME.ZIP", "game.zip", "Tools.zip", "a b.txt", "caf\xC3\xA9.zip",
                                 "sub/file.txt", "readme"}) {
            fuzzFolder().write(std::string("files/") + name, name);
        }
        return fuzzFolder() / "files";
    }();
    return folder;
}

struct Options {
    AreaListing area;
    std::u32string nameBefore;
    ChunkShape shape;
    size_t helpers = LeastChunkHelpers;
};

Options optionsOf(const uint8_t* bytes) {
    Options options;
    AreaListing& area = options.area;
    ListReading& reading = area.reading;
    static constexpr std::optional<ListFormat> Formats[] = {
        std::nullopt, ListFormat::Normal, ListFormat::Extended, ListFormat::FilesLst};
    area.virtualPath = "/files/area #1/";
    area.format = Formats[bytes[0] & 3];
    reading.read = (bytes[0] & 4) != 0 ? ReadMode::Lenient : ReadMode::Exact;
    reading.letterCase = (bytes[0] & 8) != 0 ? LetterCase::Keep : LetterCase::Lower;
    area.separateArchives = (bytes[0] & 16) == 0;
    if ((bytes[0] & 32) != 0) {
        options.nameBefore = U"game.";
    }
    reading.encoding = static_cast<ListEncoding>(bytes[1] % ListEncodingNames.size());
    reading.missing = static_cast<MissingFile>((bytes[1] >> 3) % MissingFileNames.size());
    reading.links = (bytes[1] & 0x20) != 0 ? LinkTarget::Disk : LinkTarget::Text;
    reading.details = (bytes[1] & 0x40) != 0 ? DetailSource::Disk : DetailSource::List;
    reading.colours = (bytes[1] & 0x80) != 0 ? CodeColours::Show : CodeColours::Drop;
    reading.westernByLine = (bytes[0] & 64) != 0;
    // Chunks of 1 to 16 lines, or of 1 to 256 bytes.
    if ((bytes[2] & 0x80) != 0) {
        options.shape = ChunkShape{static_cast<size_t>(bytes[2] & 0x7F) * 2 + 1, SIZE_MAX};
    } else {
        options.shape = ChunkShape{SIZE_MAX, static_cast<size_t>(bytes[2] & 0x0F) + 1};
    }
    options.helpers = LeastChunkHelpers + bytes[3] % 4;
    return options;
}

struct Written {
    std::string page;
    int count = 0;
    std::u32string nameAfter;
};

Written write(const std::filesystem::path& list, const Options& options, bool chunked) {
    LineSource source;
    const Status opened = openList(source, list, options.area.reading);
    FUZZ_CHECK(opened.isOk(), opened.message());
    test::StringFile file;
    Written written;
    {
        PageWriter page(file);
        AreaPage reader;
        reader.continueAfter(options.nameBefore);
        written.count = chunked ? writeEntriesInChunks(reader, source, page, options.area,
                                                       options.helpers, options.shape)
                                : reader.writeAreaEntries(source, page, options.area);
        FUZZ_CHECK(page.flush().isOk(), "flush");
        written.nameAfter = reader.lastEntryName();
    }
    written.page = std::move(file.text);
    return written;
}

// The name as the page writes it.
std::string onPage(const std::u32string& name) {
    test::StringFile file;
    PageWriter page(file);
    page.listText(name);
    static_cast<void>(page.flush());
    return file.text;
}

// The name of the last entry on the page, as it is written there.
std::optional<std::string> lastNameOnPage(const std::string& page) {
    const size_t at = page.rfind(NameMarkup);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const size_t start = at + NameMarkup.size();
    return page.substr(start, page.find("</B>", start) - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < OptionBytes) {
        return 0;
    }
    Options options = optionsOf(data);
    AreaFiles files;
    if (options.area.reading.needsFilesFolder()) {
        const Status read = AreaFiles::read(
            filesFolder(), options.area.reading.details == DetailSource::Disk, files);
        FUZZ_CHECK(read.isOk(), read.message());
        options.area.files = &files;
    }
    const std::string_view list(reinterpret_cast<const char*>(data) + OptionBytes,
                                size - OptionBytes);
    const std::filesystem::path listFile = fuzzFolder().write("list", list);

    const Written whole = write(listFile, options, false);
    const Written chunked = write(listFile, options, true);
    FUZZ_CHECK(chunked.page == whole.page,
               "the page in chunks differs from the page written whole");
    FUZZ_CHECK(chunked.count == whole.count, std::to_string(chunked.count) +
                                                 " entries in chunks, " +
                                                 std::to_string(whole.count) + " whole");
    FUZZ_CHECK(chunked.nameAfter == whole.nameAfter, "the carried name differs");
    const std::optional<std::string> last = lastNameOnPage(whole.page);
    FUZZ_CHECK(last.has_value() == (whole.count > 0), "entries without names on the page");
    if (options.area.separateArchives && last) {
        // The start of the name, as much as decides the next separator.
        const std::string carried = onPage(whole.nameAfter);
        FUZZ_CHECK(last->starts_with(carried) && (whole.nameAfter.size() == 5 || carried == *last),
                   "carried " + carried + ", the page's last name is " + *last);
    } else {
        FUZZ_CHECK(whole.nameAfter == options.nameBefore, "a name carried without separators");
    }
    return 0;
}
