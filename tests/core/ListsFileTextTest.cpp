/*
 * Tests an editor for INI text that sets and removes single keys while comments, blank lines and
 * line ends stay where they are. The parameterized cases each parse a text, run one edit and
 * compare the complete result. The tests after them hold the editor against the INI library:
 * values must agree with its reading, written text must come back through it, and input that would
 * not survive the trip must be refused. The last tests take the text through load and save in a
 * temporary folder, failures included.
 */
#include "core/settings/ListsFileText.h"

#include <gtest/gtest.h>
#include <ini.h>

#include <functional>
#include <map>

#include "tests/support/FaultyFileSystem.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::PrintTo;
using test::TempFolder;

// What the INI library itself reads out of a text: section -> key -> last value.
std::map<std::string, std::map<std::string, std::string>> libraryReading(const std::string& text) {
    std::map<std::string, std::map<std::string, std::string>> read;
    // The lambda captures nothing, so that it converts to the plain function pointer the C library
    // takes; the map reaches it through the user pointer instead.
    auto handler = [](void* user, const char* section, const char* name, const char* value) -> int {
        (*static_cast<decltype(read)*>(user))[section][name] = value;
        // Nonzero tells the library that the entry was accepted; zero would count as an error on
        // that line.
        return 1;
    };
    // The parser returns 0 only when it could read each line, so a text with an unreadable line
    // fails here. EXPECT is used because ASSERT returns without a value and would not compile in a
    // function that returns a map.
    EXPECT_EQ(ini_parse_string(text.c_str(), handler, &read), 0) << text;
    return read;
}

using Edit = std::function<void(ListsFileText&)>;

// One row of the table: the edit runs on the text parsed from "before", and "after" is the entire
// text expected, not just the changed line.
struct EditCase {
    const char* name;
    std::string before;
    Edit edit;
    std::string after;
};

// Sets a key that the editor must accept. ASSERT needs a void function and leaves only this
// helper, so after a refusal the calling edit goes on and the text comparison reports its
// difference too.
void set(ListsFileText& text, std::string_view section, std::string_view key,
         std::string_view value) {
    ASSERT_TRUE(text.set(section, key, value).isOk()) << section << " " << key << "=" << value;
}

// The sample shared by most tests: defaults with a comment behind a value, then a blank line and a
// comment that belongs to the section below it. It ends in a line end but no blank line, which is
// why a section added at the end brings its own blank line. Changing it changes the expected texts
// that are written out in full below.
const std::string Commented =
    "# every list, unless its own section says otherwise\n"
    "[*]\n"
    "read = lenient   ; the lists of this board are old\n"
    "\n"
    "# the Russian area\n"
    "[lists\\russian\\files.bbs]\n"
    "encoding = cp866\n"
    "files = /srv/bbs/files/russian\n";

class ListsFileTextEdit : public testing::TestWithParam<EditCase> {};

// The edits may hold expectations of their own about values halfway; the comparison at the end
// covers the bytes of the whole text, so a lost comment or a changed line end fails as well.
TEST_P(ListsFileTextEdit, ChangesItsLinesAndKeepsTheOthers) {
    ListsFileText text = ListsFileText::fromText(GetParam().before);
    GetParam().edit(text);
    EXPECT_EQ(text.text(), GetParam().after);
}

// The rows fix where an edit lands. A new key goes behind the last key of its section, or right
// under the header if there is none. A new list section goes to the end, a new [*] before the
// first list section and the comment attached to it. Line ends follow the text, with CRLF where it
// has none yet. An indented line after a key reads as more of that key's value, so a section
// header that comes to stand behind a new key must lose its indent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListsFileTextEdit,
    testing::Values(
        EditCase{"NewFileGetsTheSectionInCrLfLines", "",
                 [](ListsFileText& t) { set(t, "lists\\games.bbs", "read", "lenient"); },
                 "[lists\\games.bbs]\r\nread = lenient\r\n"},
        EditCase{
            "ReplacesTheValueInItsPlace", Commented,
            [](ListsFileText& t) { set(t, "lists\\russian\\files.bbs", "encoding", "koi8-r"); },
            "# every list, unless its own section says otherwise\n"
            "[*]\n"
            "read = lenient   ; the lists of this board are old\n"
            "\n"
            "# the Russian area\n"
            "[lists\\russian\\files.bbs]\n"
            "encoding = koi8-r\n"
            "files = /srv/bbs/files/russian\n"},
        EditCase{"NewKeyAfterTheLastKeyBeforeTheNextSectionsComment", Commented,
                 [](ListsFileText& t) { set(t, "*", "links", "disk"); },
                 "# every list, unless its own section says otherwise\n"
                 "[*]\n"
                 "read = lenient   ; the lists of this board are old\n"
                 "links = disk\n"
                 "\n"
                 "# the Russian area\n"
                 "[lists\\russian\\files.bbs]\n"
                 "encoding = cp866\n"
                 "files = /srv/bbs/files/russian\n"},
        EditCase{"NewListSectionAtTheEnd", Commented,
                 [](ListsFileText& t) { set(t, "lists\\utils.bbs", "case", "keep"); },
                 Commented + "\n[lists\\utils.bbs]\ncase = keep\n"},
        EditCase{"DefaultsGoBeforeTheFirstListAndItsComment",
                 "; board lists\n\n# games\n[lists\\games.bbs]\nread = lenient\n",
                 [](ListsFileText& t) { set(t, "*", "links", "disk"); },
                 "; board lists\n\n[*]\nlinks = disk\n\n# games\n[lists\\games.bbs]\nread = "
                 "lenient\n"},
        EditCase{"RemovesTheKeyAndKeepsTheSectionThatHasOtherLines", Commented,
                 [](ListsFileText& t) { t.remove("lists\\russian\\files.bbs", "encoding"); },
                 "# every list, unless its own section says otherwise\n"
                 "[*]\n"
                 "read = lenient   ; the lists of this board are old\n"
                 "\n"
                 "# the Russian area\n"
                 "[lists\\russian\\files.bbs]\n"
                 "files = /srv/bbs/files/russian\n"},
        EditCase{"ASectionLeftEmptyGoesWithItsBlankLine",
                 "[*]\r\nread = lenient\r\n\r\n[lists\\a.bbs]\r\ncase = keep\r\n",
                 [](ListsFileText& t) { t.remove("lists\\a.bbs", "case"); },
                 "[*]\r\nread = lenient\r\n"},
        EditCase{"ASectionLeftEmptyInTheMiddle",
                 "[lists\\a.bbs]\ncase = keep\n\n[lists\\b.bbs]\nread = lenient\n",
                 [](ListsFileText& t) { t.remove("lists\\a.bbs", "case"); },
                 "[lists\\b.bbs]\nread = lenient\n"},
        EditCase{"RemoveOfAKeyThatIsNotThereChangesNothing", Commented,
                 [](ListsFileText& t) { t.remove("lists\\russian\\files.bbs", "links"); },
                 Commented},
        EditCase{"ARepeatedKeyIsSetWhereItIsInForceAndRemovedEverywhere",
                 "[*]\nread = exact\n[*]\nread = exact\ncase = keep\n",
                 [](ListsFileText& t) {
                     set(t, "*", "read", "lenient");
                     // The later of the two lines is the one in force, so the lookup has to see
                     // the new value although the first line may still say exact.
                     EXPECT_EQ(t.value("*", "read"), "lenient");
                     // Takes out both read lines. The first [*] is then empty and goes too, while
                     // the second stays because it still holds case = keep.
                     t.remove("*", "read");
                 },
                 "[*]\ncase = keep\n"},
        EditCase{"AValueContinuedOnIndentedLinesIsReplacedWhole",
                 "[*]\nfiles = /srv/a\n  /srv/b\n; note\nread = exact\n",
                 [](ListsFileText& t) { set(t, "*", "files", "/srv/c"); },
                 "[*]\nfiles = /srv/c\n; note\nread = exact\n"},
        EditCase{"ALastLineWithoutItsEndStaysSo", "[*]\r\nread = exact",
                 [](ListsFileText& t) { set(t, "*", "read", "lenient"); }, "[*]\r\nread = lenient"},
        EditCase{"AByteOrderMarkIsSkippedAndKept", "\xEF\xBB\xBF[*]\r\nread = exact\r\n",
                 [](ListsFileText& t) {
                     // The three bytes of the mark stand directly before the bracket; were they
                     // taken as part of the line, the header would not be recognized and there
                     // would be no value here.
                     EXPECT_EQ(t.value("*", "read"), "exact");
                     set(t, "*", "read", "lenient");
                 },
                 "\xEF\xBB\xBF[*]\r\nread = lenient\r\n"},
        EditCase{"AByteOrderMarkAloneStaysBeforeTheNewSection", "\xEF\xBB\xBF",
                 [](ListsFileText& t) { set(t, "*", "read", "lenient"); },
                 "\xEF\xBB\xBF[*]\r\nread = lenient\r\n"},
        EditCase{"ACrAloneEndsALineAsTheLoaderReadsIt", "[*]\rread = exact\r",
                 [](ListsFileText& t) { set(t, "*", "read", "lenient"); }, "[*]\rread = lenient\r"},
        EditCase{"ASectionInWindows1252IsTheListOfItsUtf8Path",
                 "[lists\\caf\xe9.bbs]\nread = lenient\n",
                 [](ListsFileText& t) {
                     // The header holds é as the single byte E9, the lookup asks with the UTF-8
                     // pair C3 A9. Both must name one section, or the set below would add a second
                     // one; the header keeps its E9 afterwards.
                     EXPECT_EQ(t.value("lists\\caf\xc3\xa9.bbs", "read"), "lenient");
                     set(t, "lists\\caf\xc3\xa9.bbs", "read", "exact");
                 },
                 "[lists\\caf\xe9.bbs]\nread = exact\n"},
        EditCase{"AnIndentedSectionAfterTheNewKeyLosesItsIndent",
                 "[lists\\a.bbs]\n\t; a comment\n\n  [*]\nread = exact\n",
                 [](ListsFileText& t) { set(t, "lists\\a.bbs", "case", "keep"); },
                 "[lists\\a.bbs]\ncase = keep\n\t; a comment\n\n[*]\nread = exact\n"},
        EditCase{"AnIndentedFirstSectionAfterTheNewDefaultsLosesItsIndent",
                 "  [lists\\a.bbs]\nread = exact\n",
                 [](ListsFileText& t) { set(t, "*", "case", "keep"); },
                 "[*]\ncase = keep\n\n[lists\\a.bbs]\nread = exact\n"},
        EditCase{"AKeyInAnotherCaseIsTheSameKey", "[*]\nRead = exact\nCASE = keep\n",
                 [](ListsFileText& t) {
                     // Found although the file spells it Read. The set after it writes the key as
                     // the caller spells it, so the line ends up as read.
                     EXPECT_EQ(t.value("*", "read"), "exact");
                     set(t, "*", "read", "lenient");
                     // With CASE gone the section still has its read line, so the header stays.
                     t.remove("*", "case");
                 },
                 "[*]\nread = lenient\n"},
        EditCase{"AnUnreadableLineIsKept", "this is no ini line\n[*]\nread = exact\n",
                 [](ListsFileText& t) { set(t, "*", "case", "keep"); },
                 "this is no ini line\n[*]\nread = exact\ncase = keep\n"}),
    test::CaseName());

// Compares lookups with the library's own reading of the same text, then with fixed values, so
// that both being wrong in the same way would show.
TEST(ListsFileText, ValuesReadAsTheLibraryReadsThem) {
    const ListsFileText text = ListsFileText::fromText(Commented);
    const auto library = libraryReading(Commented);
    EXPECT_EQ(text.value("*", "read"), library.at("*").at("read"));
    // The spaces and the comment behind the value are not part of it.
    EXPECT_EQ(text.value("*", "read"), "lenient");
    EXPECT_EQ(text.value("lists\\russian\\files.bbs", "files"), "/srv/bbs/files/russian");
    // A lookup does not fall back to the defaults: [*] has read = lenient, but this section has no
    // such key of its own and gives no value.
    EXPECT_EQ(text.value("lists\\russian\\files.bbs", "read"), std::nullopt);
    EXPECT_EQ(text.value("lists\\games.bbs", "read"), std::nullopt);
    EXPECT_TRUE(text.hasSection("*"));
    EXPECT_FALSE(text.hasSection("lists\\games.bbs"));
}

// Writes names and values full of characters that have a meaning in INI text and lets the library
// read them back.
TEST(ListsFileText, WhatItWritesTheLibraryReadsBack) {
    ListsFileText text = ListsFileText::fromText(Commented);
    // Here the semicolon follows a letter, not a space, so it starts no comment, and the equals
    // sign comes after the one that already split key from value.
    const std::string folder = "/srv/bbs/files/my games;old #2 = yes";
    set(text, "c:\\bbs\\lists\\games [#1=old.bbs", "files", folder);
    set(text, "*", "missing", "mark");
    const auto library = libraryReading(text.text());
    // Using at() makes a section or key that the library read under another name throw, which
    // fails the test.
    EXPECT_EQ(library.at("c:\\bbs\\lists\\games [#1=old.bbs").at("files"), folder);
    EXPECT_EQ(library.at("*").at("missing"), "mark");
    EXPECT_EQ(library.at("*").at("read"), "lenient");
    EXPECT_EQ(library.at("lists\\russian\\files.bbs").at("encoding"), "cp866");
}

// Input that cannot be written so that it reads back the same must be refused before the text is
// touched.
TEST(ListsFileText, RefusesWhatTheLibraryWouldReadOtherwise) {
    struct Refused {
        std::string section;
        std::string value;
    };
    // A bracket would end the section name early, a space and semicolon would start a comment,
    // outer spaces would be trimmed, and a line break would let "[x]" open a section. The rows of
    // 200 letters break no rule but length.
    const Refused cases[] = {
        {"lists\\a]b.bbs", "x"},      {"lists\\a ;b.bbs", "x"},
        {"lists\\a\nb", "x"},         {"", "x"},
        {"*", " /srv/files"},         {"*", "/srv/files "},
        {"*", "/srv/my ;files"},      {"*", ";files"},
        {"*", "/srv\n[x]"},           {std::string(200, 'a'), "x"},
        {"*", std::string(200, 'a')},
    };
    for (const Refused& c : cases) {
        // Parsed anew for each row, so that one wrongly accepted value cannot disturb the rows
        // after it.
        ListsFileText text = ListsFileText::fromText(Commented);
        const Status status = text.set(c.section, "files", c.value);
        EXPECT_FALSE(status.isOk()) << c.section << " = " << c.value;
        EXPECT_FALSE(status.reason().empty());
        // A refusal leaves no half-made change, such as a new section without its key.
        EXPECT_EQ(text.text(), Commented);
    }
}

TEST(ListsFileText, LoadsAndSavesWhole) {
    TempFolder folder;
    ListsFileText text;
    // Nothing has been written to the folder yet: a missing file loads as an empty text and is no
    // error.
    ASSERT_TRUE(ListsFileText::load(folder / "lists.ini", text).isOk());
    EXPECT_TRUE(text.lines().empty());

    folder.write("lists.ini", Commented);
    // Loads into the object used before, whose content is replaced by that of the file.
    ASSERT_TRUE(ListsFileText::load(folder / "lists.ini", text).isOk());
    set(text, "*", "case", "keep");
    ASSERT_TRUE(text.save(folder / "lists.ini").isOk());
    EXPECT_EQ(folder.read("lists.ini"), text.text());
    EXPECT_NE(folder.read("lists.ini").find("case = keep\n\n# the Russian area"),
              std::string::npos);
    // The one name in the listing shows that saving leaves no helper file beside the result.
    EXPECT_EQ(folder.listing(), "lists.ini");
}

// A save that breaks off must cost nothing: the earlier file keeps its content.
TEST(ListsFileText, AFailedSaveLeavesTheOldFile) {
    TempFolder folder;
    folder.write("lists.ini", Commented);
    ListsFileText text;
    ASSERT_TRUE(ListsFileText::load(folder / "lists.ini", text).isOk());
    set(text, "*", "case", "keep");
    // Given to the save alone, since the load above has to succeed.
    test::FaultyFileSystem full(test::FaultyFileSystem::Fault::AppendFails, 10);
    const Status saved = text.save(folder / "lists.ini", full);
    EXPECT_FALSE(saved.isOk());
    EXPECT_EQ(folder.read("lists.ini"), Commented);
    // Whatever the failed save had begun to write is gone from the folder as well.
    EXPECT_EQ(folder.listing(), "lists.ini");
}

// Unlike a missing file, something that exists but cannot be read as a file is a failure; taken as
// empty, it would hide the problem from the caller.
TEST(ListsFileText, AFolderInItsPlaceCannotBeLoaded) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "lists.ini");
    ListsFileText text;
    EXPECT_FALSE(ListsFileText::load(folder / "lists.ini", text).isOk());
}

}  // namespace
}  // namespace kolvane
