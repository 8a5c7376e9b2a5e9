/*
 * Checks how readListsFile turns an ini-style text into a ListsFile, and how readingFor then gives
 * the settings of one list path. Most tests write lists.ini to a TempFolder, read it, and ask for
 * a path with that same folder as the base for relative paths. A reading is built in layers:
 * built-in defaults, then the [*] section, then the section that matches the list. Files with
 * errors must yield a failed Status that names the place and the problem, and must leave the
 * caller's ListsFile as it was.
 */
#include "core/settings/ListsFile.h"

#include <gtest/gtest.h>

#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using namespace std::string_literals;
using test::crlfLines;
using test::PrintTo;
using test::TempFolder;

// Each call replaces lists.ini, so a loop can reuse one folder. A failed read is recorded with
// EXPECT_TRUE, because ASSERT_TRUE needs a function returning void; the caller therefore goes on
// with whatever the readings hold.
ListsFile readText(const TempFolder& folder, std::string_view text) {
    folder.write("lists.ini", text);
    ListsFile readings;
    const Status read = readListsFile(folder / "lists.ini", readings);
    EXPECT_TRUE(read.isOk()) << read.message();
    return readings;
}

TEST(ListsFile, MissingOrEmptyFileReadsEveryListWithTheDefaults) {
    TempFolder folder;
    ListsFile readings;
    readings.allLists.read = ReadMode::Lenient;  // replaced by what the file says
    // Nothing has been written to the folder yet, so this is the missing file. It counts as
    // success, and the Lenient set above must give way to the defaults.
    ASSERT_TRUE(readListsFile(folder / "lists.ini", readings).isOk());
    EXPECT_EQ(readings.readingFor("lists\\a.bbs", folder.path()), ListReading{});

    // Four ways to say nothing: no bytes, a blank line, comments in both styles, and a [*] section
    // without keys.
    for (std::string_view text : {"", "\r\n", "# only a comment\r\n; and another\r\n", "[*]\n"}) {
        EXPECT_EQ(readText(folder, text).readingFor("lists\\a.bbs", folder.path()), ListReading{})
            << text;
    }
}

TEST(ListsFile, ListSectionOverridesTheDefaultsKeyByKey) {
    TempFolder folder;
    const ListsFile readings = readText(folder, crlfLines({
                                                    "# every list",
                                                    "[*]",
                                                    "read = lenient",
                                                    "links = disk",
                                                    "case = keep",
                                                    "",
                                                    "; one list, as gacfg.dat names it",
                                                    "[lists\\russian\\files.bbs]",
                                                    "encoding = cp866",
                                                    "case = lower",
                                                    "files = /srv/bbs/files/russian",
                                                }));
    // The read mode and links come down from [*], while encoding, case and files come from the
    // list's own section. Case is in both, so lower beats the keep of [*].
    ListReading russian;
    russian.read = ReadMode::Lenient;
    russian.links = LinkTarget::Disk;
    russian.encoding = ListEncoding::Cp866;
    russian.letterCase = LetterCase::Lower;
    russian.filesFolder = "/srv/bbs/files/russian";
    EXPECT_EQ(readings.readingFor("lists\\russian\\files.bbs", folder.path()), russian);

    // Undoes just the three keys that the russian section set. Case goes back to the keep of [*],
    // while encoding and files, which [*] leaves out, go back to the built-in defaults.
    ListReading other = russian;
    other.encoding = ListEncoding::Auto;
    other.letterCase = LetterCase::Keep;
    other.filesFolder.clear();
    EXPECT_EQ(readings.readingFor("lists\\other.bbs", folder.path()), other);
    // Names are case-sensitive, as the run opens the list.
    EXPECT_EQ(readings.readingFor("LISTS\\RUSSIAN\\FILES.BBS", folder.path()), other);
}

// A section names the file the run opens for a list path, whatever the spelling.
TEST(ListsFile, SectionMatchesTheListWhereBothLeadToOneFile) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* section;
        const char* listPath;  // as gacfg.dat stores it
        bool matches;
    };
    // Kept in a named string because the table below stores its c_str(), which would dangle if
    // taken from a temporary. No list is written to the folder, so paths have to match without the
    // list existing on disk.
    const std::string absolute = (folder / "lists/a.lst").string();
    const Case cases[] = {
        {"exact", "lists\\a.lst", "lists\\a.lst", true},
        {"forward slashes", "lists/a.lst", "lists\\a.lst", true},
        {"a dot step", "./lists/a.lst", "lists\\a.lst", true},
        {"a doubled separator", "lists//a.lst", "lists\\a.lst", true},
        {"absolute in the app folder", absolute.c_str(), "lists\\a.lst", true},
        {"another list", "lists/b.lst", "lists\\a.lst", false},
        {"another case", "Lists/A.lst", "lists\\a.lst", false},
        {"another folder", "other/a.lst", "lists\\a.lst", false},
    };
    for (const Case& c : cases) {
        const ListsFile readings =
            readText(folder, std::string("[") + c.section + "]\nread = lenient\n");
        // There is no [*] section here, so a section that doesn't match leaves the built-in Exact.
        EXPECT_EQ(readings.readingFor(c.listPath, folder.path()).read,
                  c.matches ? ReadMode::Lenient : ReadMode::Exact)
            << c.name;
    }

    // Two sections for one list: the one spelt as gacfg.dat stores it wins.
    const ListsFile both = readText(
        folder, crlfLines({"[lists/a.lst]", "case = lower", "[lists\\a.lst]", "case = keep"}));
    EXPECT_EQ(both.readingFor("lists\\a.lst", folder.path()).letterCase, LetterCase::Keep);
}

// Every word of every key, as lists.ini spells it, and the reading it gives.
struct WordCase {
    const char* key;
    const char* word;
    // Applies the expected change to a default reading. A plain function pointer is enough, since
    // the lambdas in the table capture nothing.
    void (*expect)(ListReading&);
};

TEST(ListsFile, EveryValueOfEveryKeyIsRead) {
    TempFolder folder;
    // Puts the one setting in a section named after the list asked for, so the rest of the reading
    // must stay at its defaults.
    auto readingOf = [&](std::string_view key, std::string_view value) {
        std::string text = "[a.bbs]\n";
        text += key;
        text += " = ";
        text += value;
        text += "\n";
        return readText(folder, text).readingFor("a.bbs", folder.path());
    };
    // Keys and fixed words match in either case, but a files value keeps its capitals and
    // backslashes. In the DOS share row, the text from the semicolon on is a comment and the space
    // before it is dropped too.
    const WordCase cases[] = {
        {"read", "exact", [](ListReading& r) { r.read = ReadMode::Exact; }},
        {"read", "lenient", [](ListReading& r) { r.read = ReadMode::Lenient; }},
        {"encoding", "auto", [](ListReading& r) { r.encoding = ListEncoding::Auto; }},
        {"encoding", "cp437", [](ListReading& r) { r.encoding = ListEncoding::Cp437; }},
        {"encoding", "cp850", [](ListReading& r) { r.encoding = ListEncoding::Cp850; }},
        {"encoding", "cp866", [](ListReading& r) { r.encoding = ListEncoding::Cp866; }},
        {"encoding", "cp1251", [](ListReading& r) { r.encoding = ListEncoding::Cp1251; }},
        {"encoding", "koi8-r", [](ListReading& r) { r.encoding = ListEncoding::Koi8R; }},
        {"encoding", "latin1", [](ListReading& r) { r.encoding = ListEncoding::Latin1; }},
        {"encoding", "utf-8", [](ListReading& r) { r.encoding = ListEncoding::Utf8; }},
        {"encoding", "guess", [](ListReading& r) { r.encoding = ListEncoding::Guess; }},
        {"case", "lower", [](ListReading& r) { r.letterCase = LetterCase::Lower; }},
        {"case", "keep", [](ListReading& r) { r.letterCase = LetterCase::Keep; }},
        {"links", "text", [](ListReading& r) { r.links = LinkTarget::Text; }},
        {"links", "disk", [](ListReading& r) { r.links = LinkTarget::Disk; }},
        {"details", "list", [](ListReading& r) { r.details = DetailSource::List; }},
        {"details", "disk", [](ListReading& r) { r.details = DetailSource::Disk; }},
        {"missing", "show", [](ListReading& r) { r.missing = MissingFile::Show; }},
        {"missing", "mark", [](ListReading& r) { r.missing = MissingFile::Mark; }},
        {"missing", "hide", [](ListReading& r) { r.missing = MissingFile::Hide; }},
        {"descriptions", "list", [](ListReading& r) { r.descriptions = DescriptionSource::List; }},
        {"descriptions", "archive",
         [](ListReading& r) { r.descriptions = DescriptionSource::Archive; }},
        {"unlisted", "hide", [](ListReading& r) { r.unlisted = UnlistedFiles::Hide; }},
        {"unlisted", "show", [](ListReading& r) { r.unlisted = UnlistedFiles::Show; }},
        {"colours", "drop", [](ListReading& r) { r.colours = CodeColours::Drop; }},
        {"colours", "show", [](ListReading& r) { r.colours = CodeColours::Show; }},
        {"files", "files\\dos", [](ListReading& r) { r.filesFolder = "files\\dos"; }},
        {"files", "C:\\BBS\\FILES ; the DOS share",
         [](ListReading& r) { r.filesFolder = "C:\\BBS\\FILES"; }},
        // Keys and words in capitals, as a sysop may write them.
        {"Read", "LENIENT", [](ListReading& r) { r.read = ReadMode::Lenient; }},
        {"ENCODING", "KOI8-R", [](ListReading& r) { r.encoding = ListEncoding::Koi8R; }},
    };
    for (const WordCase& c : cases) {
        ListReading expected;
        c.expect(expected);
        // Compares the whole reading, so a key that also changed another field would show. Rows
        // whose word is the default, such as read = exact, still prove the word is accepted, since
        // readText fails on a rejected one.
        EXPECT_EQ(readingOf(c.key, c.word), expected) << c.key << " = " << c.word;
    }
}

TEST(ListsFile, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    TempFolder folder;
    // The mark comes once before a section and once before a comment. If it stayed in the line,
    // neither the bracket nor the # would be the first character.
    for (std::string_view text : {"\xEF\xBB\xBF[*]\r\nread = lenient\r\n",
                                  "\xEF\xBB\xBF# as a Windows editor saves it\r\n[*]\r\n"
                                  "read = lenient\r\n"}) {
        EXPECT_EQ(readText(folder, text).readingFor("a.bbs", folder.path()).read, ReadMode::Lenient)
            << text;
    }
}

TEST(ListsFile, ALongListPathNamesItsSectionWhole) {
    TempFolder folder;
    const std::string path = "real\\temperature-system_farmanager-style-cp866-pipe.files.bbs";
    // The path has 61 characters, and the second section is its first 50, ending in "cp866-pip".
    // If names were cut at 50, the two sections would become one and a lookup would get the wrong
    // encoding.
    const ListsFile readings = readText(folder, "[" + path + "]\nencoding = cp866\n[" +
                                                    path.substr(0, 50) + "]\nencoding = koi8-r\n");
    EXPECT_EQ(readings.readingFor(path, folder.path()).encoding, ListEncoding::Cp866);
    EXPECT_EQ(readings.readingFor(path.substr(0, 50), folder.path()).encoding, ListEncoding::Koi8R);
}

TEST(ListsFile, SectionNamesAndFoldersInWindows1252AreReadAsTheAreaBaseReadsThem) {
    TempFolder folder;
    // Byte E9 is é and F4 is ô in Windows-1252. The lookup uses UTF-8, where é is C3 A9, so the
    // section name must be converted before it is compared, and the folder comes back as UTF-8 as
    // well.
    const ListsFile readings = readText(folder, "[lists\\caf\xe9.bbs]\nfiles = d\xe9p\xf4t\n");
    EXPECT_EQ(readings.readingFor("lists\\caf\xc3\xa9.bbs", folder.path()).filesFolder,
              "d\xc3\xa9p\xc3\xb4t");
}

struct BadFile {
    const char* name;
    // A std::string rather than a char pointer, because some cases hold a NUL byte and the text
    // must go on after it.
    std::string text;
    // Counted from 1, with comment lines included.
    int line;
    const char* reason;  // a part of the reason
};

class ListReadingsBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(ListReadingsBadFile, NamesFileLineAndProblemAndKeepsWhatWasRead) {
    TempFolder folder;
    folder.write("lists.ini", GetParam().text);
    ListsFile readings;
    // Lenient differs from the default, so a failed read that reset the readings would be noticed.
    readings.allLists.read = ReadMode::Lenient;
    const ListsFile before = readings;

    const Status read = readListsFile(folder / "lists.ini", readings);
    ASSERT_FALSE(read.isOk());
    EXPECT_EQ(read.what(), (folder / "lists.ini").string() + ":" + std::to_string(GetParam().line));
    EXPECT_NE(read.reason().find(GetParam().reason), std::string::npos) << read.reason();
    EXPECT_EQ(readings.readingFor("a.bbs", folder.path()),
              before.readingFor("a.bbs", folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListReadingsBadFile,
    testing::Values(
        BadFile{"UnknownKey", "[*]\r\nread = lenient\r\nlink = disk\r\n", 3,
                "unknown key \"link\" (keys: read, encoding, case, links, files, details, "
                "missing, descriptions, unlisted, colours)"},
        BadFile{"FilesTwice", "[*]\nfiles = a\nFILES = b\n", 3, "FILES is given twice"},
        BadFile{"UnknownWordOfACapitalKey", "[*]\nMissing = gone\n", 2,
                "\"gone\" is no value of Missing (show, mark, hide)"},
        BadFile{"UnknownValue", "# defaults\n[*]\nread = lenint\n", 3,
                "\"lenint\" is no value of read (exact, lenient)"},
        BadFile{"EmptyValue", "[*]\nencoding =\n", 2, "\"\" is no value of encoding"},
        BadFile{"KeyBeforeAnySection", "read = lenient\n[*]\n", 1, "before the first section"},
        BadFile{"LineOfNoKind", "[*]\nread lenient\n", 2, "neither a [section]"},
        BadFile{"SectionNotClosed", "[*]\n[lists\\a.bbs\nread = exact\n", 2,
                "without its closing \"]\""},
        BadFile{"KeyTwice", "[a.bbs]\nread = exact\ncase = keep\nread = lenient\n", 4,
                "read is given twice"},
        BadFile{"IndentedLineAfterAKey", "[*]\nread = lenient\n    disk\n", 3,
                "continues the value of read"},
        BadFile{"FirstOfTwoProblems", "[*]\nnonsense\nread = sloppy\n", 2, "neither"},
        BadFile{"IndentedKeyUnderAKey", "[*]\nread = lenient\n  case = keep\n", 3,
                "indented, so it continues the value of read"},
        BadFile{"NulInALine", "[*]\nread = lenient\0 or exact\ncase = keep\n"s, 2, "NUL"},
        BadFile{"NulInTheFirstLineAfterAByteOrderMark", "\xEF\xBB\xBF[*]\0\nread = nonsense\n"s, 1,
                "NUL"},
        BadFile{"ByteOrderMarkInsideTheFile", "[*]\n\xEF\xBB\xBFread = lenient\n", 2,
                "unknown key"},
        BadFile{"LineTooLong", "[*]\nfiles = " + std::string(300, 'x') + "\n", 2,
                "line longer than"}),
    test::CaseName());

TEST(ListsFile, AFolderInPlaceOfTheFileIsAnError) {
    TempFolder folder;
    // Writing a file below lists.ini makes lists.ini itself a folder. It exists but can't be read
    // as text, so it must not pass for a missing file, which would succeed.
    folder.write("lists.ini/x", "");
    ListsFile readings;
    const Status read = readListsFile(folder / "lists.ini", readings);
    EXPECT_FALSE(read.isOk());
    // No line was reached, so the path stands without the colon and number that errors inside the
    // text carry.
    EXPECT_EQ(read.what(), (folder / "lists.ini").string());
}

}  // namespace
}  // namespace kolvane
