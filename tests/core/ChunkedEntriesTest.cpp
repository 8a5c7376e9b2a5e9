// A list written in chunks on several threads gives the page one thread writes, byte
// for byte, wherever the chunks end.
#include "core/site/ChunkedEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/NamedCases.h"
#include "tests/support/ReadingCases.h"
#include "tests/support/StringFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"

namespace kolvane {
namespace {

using test::encodedReading;
using test::lenientReading;
using test::PrintTo;
using test::StringFile;
using test::TempFolder;

// An Extended entry line in its columns.
std::string entry(std::string name, std::string_view description, std::string_view size = "12345",
                  std::string_view date = "01-02-99") {
    // resize() cuts as well as pads, so a name over 14 characters would lose its end. The size may
    // take at most 7 characters and the date 11: the paddings below are unsigned subtractions,
    // which would wrap around to a huge count.
    name.resize(14, ' ');
    std::string line = name + std::string(7 - size.size(), ' ') + std::string(size) + ' ';
    line += std::string(date) + std::string(11 - date.size(), ' ');
    return line + std::string(description);
}

// 31 blanks, the bar and a blank put the text at column 33, counted from 0, which is where entry()
// starts a description: 14 + 7 + 1 + 11.
std::string continuation(std::string_view text) {
    return std::string(31, ' ') + "| " + std::string(text);
}

// `lines` ended by `end`, the whole `times` times over with the names numbered apart.
std::string listOf(const std::vector<std::string>& lines, int times = 6,
                   std::string_view end = "\r\n") {
    std::string list;
    for (int round = 0; round < times; ++round) {
        for (std::string line : lines) {
            if (const size_t mark = line.find('@'); mark != std::string::npos) {
                line[mark] = static_cast<char>('0' + round);
            }
            list += line;
            list += end;
        }
    }
    return list;
}

// One list with the settings and files it is written under. The cases name just the fields that
// differ from these defaults.
struct ChunkCase {
    const char* name = "";
    std::string list{};
    ListReading reading{};
    // nullopt stands for an area with no format set, as in LenientWithoutFormat.
    std::optional<ListFormat> format = ListFormat::Extended;
    std::vector<std::string> files{};  // in the files folder
    bool archives = false;             // the files are ZIPs with a FILE_ID.DIZ
    bool separateArchives = true;
    // Handed to continueAfter() before the list is written. With game0 here and GAME0A.ZIP as the
    // first entry, the first five letters are alike but for their case, so the very first entry
    // depends on what came before the list.
    std::u32string nameBefore{};  // the last entry of the areas before
};

ListReading withMissing(MissingFile missing) {
    ListReading reading;
    reading.missing = missing;
    return reading;
}

// Sets links, details and missing files together, so that one case covers all three against the
// same folder.
ListReading fromDisk() {
    ListReading reading;
    reading.links = LinkTarget::Disk;
    reading.details = DetailSource::Disk;
    reading.missing = MissingFile::Mark;
    return reading;
}

// Names alike in their first five letters share a separator; blank lines and
// continuations of both kinds fall at every place of a chunk.
const std::vector<std::string> Separated = {
    entry("GAME@A.ZIP", "First game & <fun>"),
    continuation("its second line"),
    entry("GAME@B.ZIP", "Same five letters, no separator"),
    " + a continuation the other way",
    "",
    entry("TOOLS.ZIP", "Another name \"quoted\""),
    "   ",
    continuation("after a blank line"),
    entry("TOOLS@.ZIP", "Alike again"),
    " ",
};

// In the first round the opening lines stand before any entry; in later rounds the same lines
// follow an entry of the round before. A chunk that starts at one of them can't tell the two apart
// from its own lines.
const std::vector<std::string> LenientLines = {
    "Welcome to the area, before any entry",
    "-----------------------------------------",
    "  indented text before the first entry",
    "GAME@A.ZIP  12345  01-02-99  A game",
    "    an indented continuation",
    "",
    "    a continuation after a blank line",
    "LONGNAME@WITHOUTDOT.ARCHIVE 999 02-03-99 a name past its columns",
    "GAME@B.ZIP [3] 100 01-01-98 with a counter",
    "=========================================",
    "-- a text line",
};

// Names alone that share the paragraph after them, read leniently: a chunk may end
// among the names or in the paragraph; the round ends with names whose paragraph is
// the next round's.
const std::vector<std::string> SharedParagraphs = {
    "TOOL@A.ZIP",
    "TOOL@B.ZIP",
    "TOOL@C.ZIP",
    "    shared by three",
    "    and its second line",
    "GAME@A.ZIP   A game",
    "  its own line",
    "LONE@A.ZIP",
    "    its own text",
    "",
    "LAST@A.ZIP",
    "LAST@B.ZIP",
};

// Titles over rules, read leniently: a chunk may end with the title, its rule the
// next chunk's first line.
const std::vector<std::string> UnderlinedTitles = {
    "GAMES@.ZIP COLLECTION", "=====================", "GAME@A.ZIP   A game", "GAME@B.ZIP   Another",
    "TOOLS@.ZIP FOR DOS",    "~~~~~~~~~~~~~~~~~~",    "TOOL@A.ZIP   A tool",
};

// Of every round, the files of entries 1 and 3 are on disk; the others are left out
// with their continuations.
const std::vector<std::string> Hidden = {
    entry("HAVE@A.ZIP", "on disk"),
    continuation("shown"),
    entry("GONE@A.ZIP", "not on disk"),
    continuation("left out with it"),
    continuation("and this"),
    entry("HAVE@B.ZIP", "on disk"),
    entry("GONE@B.ZIP", "not on disk"),
    "",
    continuation("after the blank line, still left out"),
};

// Entries that take their description from the archive, and some that keep the list's.
const std::vector<std::string> Undescribed = {
    entry("HAVE@A.ZIP", ""),
    continuation("the list's continuation after the archive's lines"),
    entry("HAVE@B.ZIP", "the list's own"),
    entry("GONE@A.ZIP", "   "),
};

// Without an argument, files the list doesn't name stay out of the page; UnlistedFiles::Show is
// passed by the case that wants them after the list.
ListReading fromArchives(UnlistedFiles unlisted = UnlistedFiles::Hide) {
    ListReading reading;
    reading.descriptions = DescriptionSource::Archive;
    reading.unlisted = unlisted;
    return reading;
}

std::vector<std::string> hiddenFiles() {
    std::vector<std::string> files;
    for (int round = 0; round < 6; ++round) {
        files.push_back("have" + std::to_string(round) + "a.zip");
        files.push_back("HAVE" + std::to_string(round) + "B.ZIP");
    }
    return files;
}

// A line beyond LineSource::LongestLine, cut there.
std::string longLine(std::string head) {
    // Each step adds 12 bytes, so a short head ends up 5000 to 5011 bytes past LongestLine. The &
    // and < repeat all along the line, so characters special to HTML are also found close to the
    // cut.
    std::string line = std::move(head);
    while (line.size() < LineSource::LongestLine + 5000) {
        line += "abc & <def> ";
    }
    return line;
}

// The same two rounds come three times, ended by LF, by CR alone and by CRLF, so that chunks have
// to end properly at each kind. AFTER.ZIP is ended by Ctrl-Z instead, with a whole entry behind it
// that no chunk may take up.
std::string mixedLineEnds() {
    std::string list =
        listOf(Separated, 2, "\n") + listOf(Separated, 2, "\r") + listOf(Separated, 2, "\r\n");
    return list + entry("AFTER.ZIP", "the last line without its end") + "\x1A" +
           entry("BEYOND.ZIP", "after Ctrl-Z, never read");
}

// CP437 and UTF-8 lines among ASCII ones, in names too.
const std::vector<std::string> NonAscii = {
    entry("CAF\x82@.ZIP", "Caf\x82 \xC4\xC4\xC4 box \xB3 lines"),
    continuation("M\xC3\xBCller \xC3\x84rger UTF-8"),
    entry("CAF\x82@B.ZIP", "Alike in five letters"),
    entry("PLAIN@.ZIP", "Plain ASCII"),
    continuation("\xE2\x82\xAC sign"),
};

// Its case reads these bytes as ListEncoding::Cp866. The plain entry puts an all-ASCII line among
// the others.
const std::vector<std::string> Cyrillic = {
    entry("\x8F\x90\x8E\x83@.ZIP", "\x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0 DOS"),
    continuation("\x82\xE2\xAE\xE0\xA0\xEF \xE1\xE2\xE0\xAE\xAA\xA0"),
    entry("PLAIN@.ZIP", "Plain"),
};

ListReading lenientUnlisted() {
    ListReading reading = lenientReading();
    reading.unlisted = UnlistedFiles::Show;
    return reading;
}

// Builds on withMissing() rather than lenientReading(), so that just these two settings differ
// from the defaults.
ListReading hiddenLeniently() {
    ListReading reading = withMissing(MissingFile::Hide);
    reading.read = ReadMode::Lenient;
    return reading;
}

// An entry and a continuation are both cut. SHORT@.ZIP after them shows whether reading goes on at
// the next line rather than in the rest of a cut one.
std::string cutLines() {
    return listOf({entry("LONG@.ZIP", longLine("a description ")),
                   longLine(std::string(31, ' ') + "| "), entry("SHORT@.ZIP", "short")},
                  3);
}

// The cases aim at what a chunk's end could break: state carried from line to line, such as
// separators, hidden entries and shared paragraphs, what follows the list, and the decoding of
// lines. A new case needs a name of its own made of letters and digits, as googletest asks of
// parameter names.
std::vector<ChunkCase> chunkCases() {
    const std::string separated = listOf(Separated);
    const std::string hidden = listOf(Hidden);
    const std::string nonAscii = listOf(NonAscii);
    return {
        {.name = "SeparatorsContinuationsAndBlankLines", .list = separated},
        {.name = "WithoutSeparators", .list = separated, .separateArchives = false},
        {.name = "AfterAnEarlierArea", .list = separated, .nameBefore = U"game0"},
        {.name = "LenientTextLines", .list = listOf(LenientLines), .reading = lenientReading()},
        {.name = "LenientNamesSharingAParagraph",
         .list = listOf(SharedParagraphs),
         .reading = lenientReading(),
         .format = ListFormat::Normal},
        {.name = "LenientNamesSharingAParagraphBeforeUnlistedFiles",
         .list = listOf(SharedParagraphs, 2),
         .reading = lenientUnlisted(),
         .format = ListFormat::Normal,
         .files = hiddenFiles()},
        {.name = "LenientTitlesOverRules",
         .list = listOf(UnderlinedTitles),
         .reading = lenientReading(),
         .format = ListFormat::Normal},
        {.name = "LenientWithoutFormat",
         .list = listOf(LenientLines),
         .reading = lenientReading(),
         .format = std::nullopt},
        {.name = "HiddenEntriesWithMissingHide",
         .list = hidden,
         .reading = withMissing(MissingFile::Hide),
         .files = hiddenFiles()},
        {.name = "HiddenEntriesLenient",
         .list = hidden,
         .reading = hiddenLeniently(),
         .files = hiddenFiles()},
        {.name = "LinksDetailsAndMissingFromTheFilesFolder",
         .list = hidden,
         .reading = fromDisk(),
         .files = hiddenFiles()},
        {.name = "NormalListWithDetailsFromDisk",
         .list = hidden,
         .reading = fromDisk(),
         .format = ListFormat::Normal,
         .files = hiddenFiles()},
        {.name = "DescriptionsFromArchives",
         .list = listOf(Undescribed),
         .reading = fromArchives(),
         .files = hiddenFiles(),
         .archives = true},
        {.name = "UnlistedFilesAfterTheList",
         .list = listOf(Hidden, 3),
         .reading = fromArchives(UnlistedFiles::Show),
         .files = hiddenFiles(),
         .archives = true},
        {.name = "CutLines", .list = cutLines()},
        {.name = "MixedLineEndsAndCtrlZ", .list = mixedLineEnds()},
        {.name = "NonAsciiDecodedLineByLine", .list = nonAscii},
        {.name = "NonAsciiKeepingTheCase",
         .list = nonAscii,
         .reading = encodedReading(ListEncoding::Auto, LetterCase::Keep)},
        {.name = "CodePageThroughTheSystemConverter",
         .list = listOf(Cyrillic),
         .reading = encodedReading(ListEncoding::Cp866)},
        {.name = "Utf8Reading", .list = nonAscii, .reading = encodedReading(ListEncoding::Utf8)},
        {.name = "OneLine", .list = entry("ONLY.ZIP", "alone")},
        {.name = "Empty", .list = ""},
    };
}

// What both ways of writing have to agree on: the page's bytes, the number of entries returned,
// and the name the next area would continue from.
struct Written {
    std::string page;
    int count = 0;
    std::u32string nameAfter;
};

// SetUp() puts a case's list and files on disk once; write() can then be called again and again,
// as it opens the list anew and has its own reader, writer and page text each time.
class ChunkedEntries : public testing::TestWithParam<ChunkCase> {
protected:
    void SetUp() override {
        const ChunkCase& c = GetParam();
        listFile = folder.write("list.bbs", c.list);
        area.list = listFile;
        for (const std::string& name : c.files) {
            if (c.archives) {
                std::filesystem::create_directories(folder / "files");
                test::TestArchive archive(folder / "files" / name, test::ArchiveKind::Zip);
                // The text holds the file's own name, so a description that lands at another entry
                // changes the page. Its second line has bytes past ASCII, which take the archive's
                // text through decoding too.
                archive.add("FILE_ID.DIZ", "Of " + name + "\r\n\xC9\xCD\xBB box\r\n");
            } else {
                folder.write("files/" + name, name);
            }
        }
        // The blank and the # can't stand as themselves in a link's path.
        area.virtualPath = "/files/area #1/";
        area.format = c.format;
        area.separateArchives = c.separateArchives;
        area.reading = c.reading;
        // Comes after the files are written, since it reads the folder they are in. If that fails,
        // the assertion leaves SetUp() and googletest doesn't run the test's body.
        if (area.reading.needsFilesFolder()) {
            ASSERT_TRUE(
                AreaFiles::read(folder / "files", area.reading.needsFileDetails(), files).isOk());
            // Only a pointer is kept, so files has to be a member that lives as long as area.
            area.files = &files;
        }
    }

    // chunks: none writes the list on one thread.
    Written write(std::optional<ChunkShape> chunks, size_t helpers = 4) {
        LineSource list;
        EXPECT_TRUE(openList(list, listFile, area.reading).isOk());
        StringFile file;
        Written written;
        {
            // The writer lives in this inner block, so it is gone before file.text is moved out
            // below. flush() comes first, so that the text is complete by then.
            PageWriter page(file);
            AreaPage reader;
            reader.continueAfter(GetParam().nameBefore);
            // helpers matters only with chunks; the one-thread way ignores it.
            written.count = chunks
                                ? writeEntriesInChunks(reader, list, page, area, helpers, *chunks)
                                : reader.writeAreaEntries(list, page, area);
            EXPECT_TRUE(page.flush().isOk());
            // Asked of the same reader in both ways: writing in chunks has to leave it where
            // writing on one thread would.
            written.nameAfter = reader.lastEntryName();
        }
        written.page = std::move(file.text);
        return written;
    }

    TempFolder folder;
    std::filesystem::path listFile;
    AreaFiles files;
    AreaListing area;
};

// Where two pages part, with some text around it.
std::string firstDifference(const std::string& a, const std::string& b) {
    // If one page is the beginning of the other, at stops at the shorter one's length. from is
    // never past it, so substr() is always given a valid start.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    // A difference at byte 200 shows bytes 120 to 279 of each page; one at byte 30 shows them from
    // the start.
    const size_t from = at < 80 ? 0 : at - 80;
    return "at byte " + std::to_string(at) + ":\n" + a.substr(from, 160) + "\n---\n" +
           b.substr(from, 160);
}

TEST_P(ChunkedEntries, GiveThePageOfOneThread) {
    // The page of one thread is the measure, so this test finds differences between the two ways,
    // not mistakes they share.
    const Written alone = write(std::nullopt);
    constexpr size_t Any = std::numeric_limits<size_t>::max();
    // In each shape but the last one limit is Any, so the other alone decides where chunks end.
    // Small limits put many ends into even a short list, and {} takes the default limits.
    const ChunkShape shapes[] = {{Any, 1}, {Any, 2}, {Any, 3}, {Any, 5}, {100, Any}, {}};
    for (const ChunkShape shape : shapes) {
        // The number of helpers changes which chunks are worked on at once and when they are done;
        // the page must not show it.
        for (const size_t helpers : {LeastChunkHelpers, size_t{6}}) {
            SCOPED_TRACE("chunks of " + std::to_string(shape.lines) + " lines or " +
                         std::to_string(shape.bytes) + " bytes, " + std::to_string(helpers) +
                         " helpers");
            const Written chunked = write(shape, helpers);
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both pages on a failure;
            // firstDifference() shows at most 160 bytes of each.
            EXPECT_TRUE(chunked.page == alone.page) << firstDifference(chunked.page, alone.page);
            EXPECT_EQ(chunked.count, alone.count);
            EXPECT_TRUE(chunked.nameAfter == alone.nameAfter);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkedEntries, testing::ValuesIn(chunkCases()), test::CaseName());

// Far more chunks than are in flight at once, in the chunks the run uses.
TEST(ChunkedEntriesLarge, ManyChunksGiveThePageOfOneThread) {
    TempFolder folder;
    std::string list = listOf(LenientLines, 1);
    // listOf() makes a single round each time, so every @ becomes 0 and the names repeat. Asking
    // it for 800 rounds would run past the digits.
    for (int round = 0; round < 800; ++round) {
        list += listOf(Separated, 1) + listOf(NonAscii, 1);
    }
    const std::filesystem::path listFile = folder.write("list.bbs", list);
    AreaListing area;
    area.virtualPath = "/files/";
    area.format = ListFormat::Extended;
    area.reading = lenientReading();
    std::string pages[2];
    int counts[2] = {};
    // The first pass writes on one thread, the second in chunks with six helpers and no shape
    // given. Each opens the list anew, as a source is read to its end.
    for (int chunked = 0; chunked < 2; ++chunked) {
        LineSource source;
        ASSERT_TRUE(source.open(listFile, LineSource::CtrlZ::EndsTheFile).isOk());
        StringFile file;
        PageWriter page(file);
        AreaPage reader;
        counts[chunked] = chunked != 0 ? writeEntriesInChunks(reader, source, page, area, 6)
                                       : reader.writeAreaEntries(source, page, area);
        ASSERT_TRUE(page.flush().isOk());
        pages[chunked] = file.text;
    }
    // Guards the test itself: should the default chunk grow, the list would no longer hold over
    // 100 chunks' worth of bytes, and this fails instead of quietly testing less.
    EXPECT_GT(list.size(), 100 * ChunkShape{}.bytes);
    EXPECT_TRUE(pages[1] == pages[0]) << firstDifference(pages[1], pages[0]);
    EXPECT_EQ(counts[1], counts[0]);
}

}  // namespace
}  // namespace kolvane
