// Pages of areas whose entries take descriptions from their archives, and of files
// that no list names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/lists/ArchiveText.h"
#include "core/site/AreaPage.h"
#include "tests/support/FileText.h"
#include "tests/support/StringFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"

namespace kolvane {
namespace {

using test::ArchiveKind;
using test::crlfLines;
using test::StringFile;
using test::TempFolder;
using test::TestArchive;

const std::string DescriptionStart = "<TR><TD COLSPAN=10><FONT SIZE=\"3\"><B><PRE><center>\r\n";
const std::string Closer = std::string(EntryCloserLine) + "\r\n";

// The names of the entries, in page order.
std::vector<std::string> entryNames(const std::string& page) {
    std::vector<std::string> names;
    const std::string start = "<FONT FACE=ARIAL SIZE=3><B>";
    for (size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
        const size_t name = at + start.size();
        names.push_back(page.substr(name, page.find("</B>", name) - name));
    }
    return names;
}

class ArchivePage : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "files");
        {
            TestArchive archive(folder / "files/GAME.ZIP", ArchiveKind::Zip);
            archive.add("GAME.EXE", "MZ");
            archive.add("FILE_ID.DIZ", "Space Game v1.0\r\n\xC9\xCD\xCD\xBB\r\n\xBA  \xBA\r\n");
        }
        {
            TestArchive archive(folder / "files/OWN.ZIP", ArchiveKind::Zip);
            archive.add("FILE_ID.DIZ", "never shown");
        }
        {
            TestArchive archive(folder / "files/NODIZ.ZIP", ArchiveKind::Zip);
            archive.add("README", "no description inside");
        }
        area.format = ListFormat::Normal;
        area.virtualPath = "/f/";
        area.separateArchives = false;
    }

    std::string page(std::string_view list) { return readPage(folder.write("list.bbs", list)); }

    std::string readPage(const std::filesystem::path& list) {
        EXPECT_TRUE(
            AreaFiles::read(folder / "files", area.reading.needsFileDetails(), files).isOk());
        area.files = area.reading.needsFilesFolder() ? &files : nullptr;
        area.list = list;
        const std::string page = writePage(list);
        // Read ahead on threads, the archives give the same page.
        if (area.reading.descriptions == DescriptionSource::Archive) {
            LineSource source;
            EXPECT_TRUE(openList(source, list, area.reading).isOk());
            ArchiveTexts ahead;
            ahead.readAhead(files, ListEntries().findFilesToDescribe(source, area), 3,
                            area.reading.encoding, area.reading.letterCase);
            area.archiveTexts = &ahead;
            EXPECT_EQ(writePage(list), page);
            area.archiveTexts = nullptr;
        }
        return page;
    }

    std::string writePage(const std::filesystem::path& list) {
        LineSource source;
        EXPECT_TRUE(openList(source, list, area.reading).isOk());
        StringFile file;
        {
            PageWriter writer(file);
            AreaPage reader;
            reader.writeAreaEntries(source, writer, area);
            EXPECT_TRUE(writer.flush().isOk());
        }
        return file.text;
    }

    TempFolder folder;
    AreaFiles files;
    AreaListing area;
};

TEST_F(ArchivePage, EmptyDescriptionsTakeTheArchivesLinesAndTheListsStay) {
    const std::string list =
        crlfLines({"GAME.ZIP", "OWN.ZIP      The list's own words", "NODIZ.ZIP", "GONE.ZIP"});
    const std::string asListed = page(list);
    area.reading.descriptions = DescriptionSource::Archive;
    const std::string described = page(list);

    // The box art keeps its lines, decoded from CP437 and lower-cased as the page is.
    const std::string gameLines =
        "space game v1.0\r\n&#9556;&#9552;&#9552;&#9559;\r\n&#9553;  &#9553;\r\n";
    EXPECT_NE(described.find(DescriptionStart + gameLines + Closer), std::string::npos)
        << described;
    EXPECT_NE(described.find(DescriptionStart + "the list's own words\r\n"), std::string::npos);
    EXPECT_EQ(described.find("never shown"), std::string::npos);
    // Only the described entry changes: without a DIZ, or without its file, as listed.
    std::string expected = asListed;
    const size_t at = expected.find(DescriptionStart) + DescriptionStart.size();
    ASSERT_EQ(expected.compare(at, 2, "\r\n"), 0) << expected;
    expected.replace(at, 2, gameLines);
    EXPECT_EQ(described, expected);
}

// A file the list names twice shows its lines twice, however the archives are read.
TEST_F(ArchivePage, FileNamedTwiceShowsItsLinesTwice) {
    area.reading.descriptions = DescriptionSource::Archive;
    const std::string described = page(crlfLines({"GAME.ZIP", "NODIZ.ZIP", "GAME.ZIP"}));
    const std::string lines = DescriptionStart + "space game v1.0\r\n";
    const size_t first = described.find(lines);
    ASSERT_NE(first, std::string::npos) << described;
    EXPECT_NE(described.find(lines, first + 1), std::string::npos) << described;
}

// The site's extras hear the archive's lines as the entry's description and its
// continuations, as the page shows them.
TEST_F(ArchivePage, SiteHearsTheArchivesLines) {
    struct Heard final : EntrySink {
        std::vector<std::string> lines;
        void entry(const ListedEntry& entry) override {
            lines.push_back(std::string(entry.name) + ": " + std::string(entry.description));
        }
        void continuation(std::string_view text) override { lines.emplace_back(text); }
    } heard;
    area.entrySink = &heard;
    area.reading.descriptions = DescriptionSource::Archive;
    page(crlfLines({"GAME.ZIP", " +the list's own continuation", "OWN.ZIP      Own"}));
    std::vector<std::string> expected{
        "game.zip: space game v1.0", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97",
        "\xE2\x95\x91  \xE2\x95\x91", "the list's own continuation", "own.zip: own"};
    // Once as each entry is written, once more with the archives read ahead.
    const std::vector<std::string> once = expected;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(heard.lines, expected);
}

TEST_F(ArchivePage, WithoutTheKeyThePageIsAsBefore) {
    const std::string list = crlfLines({"GAME.ZIP", "OWN.ZIP      Words"});
    const std::string before = page(list);
    EXPECT_EQ(before.find("space game"), std::string::npos);
    area.reading.descriptions = DescriptionSource::List;
    area.reading.links = LinkTarget::Disk;  // the folder is read, but not the archives
    EXPECT_EQ(page(list).find("space game"), std::string::npos);
}

TEST_F(ArchivePage, UnlistedFilesFollowTheListInNameOrder) {
    folder.write("files/.hidden", "");
    folder.write("files/alpha.txt", "x");
    std::filesystem::create_directories(folder / "files/SUBDIR");
    area.reading.unlisted = UnlistedFiles::Show;
    area.reading.descriptions = DescriptionSource::Archive;
    area.format = ListFormat::Extended;
    const std::string described = page(crlfLines({"OWN.ZIP            5 01-02-99  Own words"}));
    EXPECT_EQ(entryNames(described),
              (std::vector<std::string>{"own.zip", "alpha.txt", "game.zip", "nodiz.zip"}));
    // From the disk: the name as spelt there, its size and date, and the archive's lines.
    const std::string date = test::fileDate(folder / "files/GAME.ZIP");
    const std::string size = std::to_string(std::filesystem::file_size(folder / "files/GAME.ZIP"));
    EXPECT_NE(described.find("<A HREF=\"/f/GAME.ZIP\"><FONT FACE=ARIAL SIZE=3><B>game.zip</B>"),
              std::string::npos)
        << described;
    EXPECT_NE(described.find("Date: <B>" + date +
                             "</B></FONT></TD>\r\n<TD ALIGN=CENTER><FONT "
                             "FACE=ARIAL SIZE=\"2\">Size: <B>" +
                             size + "</B>"),
              std::string::npos);
    EXPECT_NE(described.find(DescriptionStart + "space game v1.0\r\n"), std::string::npos);
    EXPECT_EQ(described.find("hidden"), std::string::npos);
    EXPECT_EQ(described.find("subdir"), std::string::npos);

    // The list names a file in any case; the list itself is no entry where it lies
    // among the files.
    area.reading.descriptions = DescriptionSource::List;
    folder.write("files/FILES.BBS", crlfLines({"game.zip     Listed", "Own.Zip      Own"}));
    const std::string listed = readPage(folder / "files/FILES.BBS");
    EXPECT_EQ(entryNames(listed),
              (std::vector<std::string>{"game.zip", "own.zip", "alpha.txt", "nodiz.zip"}));
    EXPECT_EQ(listed.find("space game"), std::string::npos);
}

// A folder of files with an empty list is an area of its own.
TEST_F(ArchivePage, EmptyListWithUnlistedShowPublishesTheFolder) {
    area.reading.unlisted = UnlistedFiles::Show;
    area.reading.descriptions = DescriptionSource::Archive;
    EXPECT_EQ(entryNames(page("")), (std::vector<std::string>{"game.zip", "nodiz.zip", "own.zip"}));
    area.reading.unlisted = UnlistedFiles::Hide;
    EXPECT_EQ(entryNames(page("")), std::vector<std::string>{});
}

TEST(ArchiveText, CutToTwentyLinesOfEightyColumns) {
    std::string many;
    for (int i = 1; i <= 30; ++i) {
        many += "line " + std::to_string(i) + "\r\n";
    }
    const std::string wide(100, 'w');
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"blank", "  \r\n\r\n", {}},
        {"blank lines around, spaces at the ends",
         "\r\n\r\n  Title  \r\n\r\nmore\t\r\n\r\n",
         {U"  title", U"", U"more"}},
        {"bare LF and CR", "a\nb\rc", {U"a", U"b", U"c"}},
        {"Ctrl-Z ends it",
         "a\r\n\x1A"
         "b\r\n",
         {U"a"}},
        {"wide line", wide, {std::u32string(77, U'w') + U"..."}},
        {"exactly twenty",
         [] {
             std::string s;
             for (int i = 0; i < 20; ++i)
                 s += "x\r\n";
             return s;
         }(),
         std::vector<std::u32string>(20, U"x")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(archiveTextLines(c.bytes, ListEncoding::Auto, LetterCase::Lower), c.lines)
            << c.name;
    }
    const std::vector<std::u32string> cut =
        archiveTextLines(many, ListEncoding::Auto, LetterCase::Keep);
    ASSERT_EQ(cut.size(), ArchiveTextLines);
    EXPECT_EQ(cut[18], U"line 19");
    EXPECT_EQ(cut[19], ArchiveTextCut);
    // The list's encoding decides, where it names one.
    EXPECT_EQ(archiveTextLines("\xC9", ListEncoding::Latin1, LetterCase::Keep),
              std::vector<std::u32string>{U"\u00C9"});
}

// Each kind of line a description holds decodes as the page shows it: ASCII as it is,
// the bytes past it by the list's code page (CP437 where the list names none), then
// cut to 80 columns and put in the page's letter case.
TEST(ArchiveText, DecodesEachKindOfLine) {
    const std::u32string box80 = std::u32string(80, U'\u2550');
    const struct {
        const char* name;
        std::string bytes;
        ListEncoding encoding;
        LetterCase letterCase;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"box art",
         "\xC9\xCD\xBB\r\n\xBA DOS \xBA\r\n\xC8\xCD\xBC",
         ListEncoding::Auto,
         LetterCase::Lower,
         {U"\u2554\u2550\u2557", U"\u2551 dos \u2551", U"\u255A\u2550\u255D"}},
        {"ASCII kept in its case",
         "Needs 4 MB\tRAM",
         ListEncoding::Cp437,
         LetterCase::Keep,
         {U"Needs 4 MB\tRAM"}},
        {"ASCII and CP437 capitals lowered",
         "\x80"
         "BC\r\nABC",
         ListEncoding::Auto,
         LetterCase::Lower,
         {U"\u00E7bc", U"abc"}},
        {"Latin-1",
         "\xC0"
         "BC caf\xE9",
         ListEncoding::Latin1,
         LetterCase::Lower,
         {U"\u00E0bc caf\u00E9"}},
        {"UTF-8", "Caf\xC3\xA9", ListEncoding::Utf8, LetterCase::Keep, {U"Caf\u00E9"}},
        {"NUL and control bytes",
         std::string("a\0b\x07", 4) + "c\x1B",
         ListEncoding::Auto,
         LetterCase::Keep,
         {std::u32string{U'a', 0, U'b', 7, U'c', 0x1B}}},
        {"CR LF, LF, CR, and LF CR",
         "a\r\nb\nc\rd\n\re",
         ListEncoding::Auto,
         LetterCase::Keep,
         {U"a", U"b", U"c", U"d", U"", U"e"}},
        {"CR before CR LF", "a\r\r\nb", ListEncoding::Auto, LetterCase::Keep, {U"a", U"", U"b"}},
        {"eighty columns stay",
         std::string(80, 'x'),
         ListEncoding::Auto,
         LetterCase::Keep,
         {std::u32string(80, U'x')}},
        {"eighty-one ASCII columns cut",
         std::string(81, 'X'),
         ListEncoding::Auto,
         LetterCase::Lower,
         {std::u32string(77, U'x') + U"..."}},
        {"eighty box columns stay",
         std::string(80, '\xCD'),
         ListEncoding::Auto,
         LetterCase::Lower,
         {box80}},
        {"eighty-one box columns cut",
         std::string(81, '\xCD'),
         ListEncoding::Auto,
         LetterCase::Lower,
         {box80.substr(0, 77) + U"..."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(archiveTextLines(c.bytes, c.encoding, c.letterCase), c.lines) << c.name;
    }

    // Twenty lines and blank ones after them are the twenty; a twenty-first that is not
    // blank makes the last the mark, whichever code page the lines are in.
    std::string twenty;
    for (int i = 1; i <= 20; ++i) {
        twenty += (i % 2 == 0 ? "\xB0 line " : "line ") + std::to_string(i) + "\r\n";
    }
    const std::vector<std::u32string> whole =
        archiveTextLines(twenty + "\r\n \r\n", ListEncoding::Auto, LetterCase::Keep);
    ASSERT_EQ(whole.size(), ArchiveTextLines);
    EXPECT_EQ(whole[19], U"\u2591 line 20");
    const std::vector<std::u32string> cut =
        archiveTextLines(twenty + "\r\n\xB0", ListEncoding::Auto, LetterCase::Keep);
    ASSERT_EQ(cut.size(), ArchiveTextLines);
    EXPECT_EQ(cut[18], U"line 19");
    EXPECT_EQ(cut[19], ArchiveTextCut);
}

}  // namespace
}  // namespace kolvane
