// The check of one list: which lines it names and for what, for lists that show each
// kind of problem, and nothing for lists the reading gets right.
#include "core/lists/ListCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/site/AreaPage.h"
#include "tests/support/ExtensionlessLists.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/ReadingCases.h"
#include "tests/support/StringFile.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::encodedReading;
using test::lenientReading;
using test::PrintTo;

struct Found {
    int line;
    FindingKind kind;

    // EXPECT_EQ on vectors of Found needs this; the defaulted form compares both fields.
    bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Found.
// Without it a failed comparison would print the raw bytes of the struct instead of something like
// "2: " and the name of the kind.
void PrintTo(const Found& found, std::ostream* out) {
    *out << found.line << ": " << findingKindName(found.kind);
}

// What one run of the check gave. `found` and `texts` grow together in the callback, so the same
// index in both means the same finding.
struct Checked {
    std::vector<Found> found;
    std::vector<std::string> texts;
    int entries = 0;
    // Taken from the check itself, not from the size of `found`: the two differ once a kind has
    // more findings than are shown, as with 12 counted and 11 reported for twelve long names.
    int findings = 0;
    // Files the check adds to the entries; `entries` does not include them, so the total of a page
    // is the sum of both.
    int unlisted = 0;
};

// The lines of `list` as the line source gives them: split at LF, a CR before it cut.
Checked check(std::string_view list, std::optional<ListFormat> format, ListReading reading = {},
              const AreaFiles* files = nullptr, std::string listFileName = "files.bbs",
              std::filesystem::path listFile = {}) {
    Checked checked;
    // The callback writes into `checked` by reference, so `checked` has to be declared before the
    // check and outlive the calls to line() and finish() below.
    ListCheck check(
        ListCheckSetup{
            format, std::move(reading), files, {std::move(listFileName)}, std::move(listFile)},
        [&](const ListFinding& finding) {
            checked.found.push_back({finding.line, finding.kind});
            checked.texts.push_back(finding.text);
        });
    // The loop ends when nothing is left, so an LF at the very end gives no extra empty line:
    // "A\r\nB\r\n" gives "A" and "B". An empty line inside the list is still handed on, which
    // keeps the line numbers right.
    while (!list.empty()) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // back() on an empty view is undefined, hence the test for emptiness first. One CR is cut
        // at most, so a second one would stay part of the line.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        check.line(line, false);
        // Without the test for npos a last line that has no LF would never end the loop: npos + 1
        // wraps to 0, and substr(0) gives the same text again.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    // Has to follow the last line and come before the counts are read: which files no entry names,
    // for one, can be known only once every entry has been seen.
    check.finish();
    checked.entries = check.entryCount();
    checked.findings = check.findingCount();
    checked.unlisted = check.unlistedCount();
    return checked;
}

constexpr auto N = ListFormat::Normal;
constexpr auto E = ListFormat::Extended;
constexpr auto L = ListFormat::FilesLst;

// One list, how it is read, and the findings it must give. The same text may stand in several
// cases under another format or reading, which shows what that setting alone changes.
struct LineCase {
    const char* name;
    std::string list;
    std::optional<ListFormat> format;
    ListReading reading;
    std::vector<Found> expected;
};

class ListCheckLines : public testing::TestWithParam<LineCase> {};

TEST_P(ListCheckLines, NamesTheLinesTheReadingGetsWrong) {
    const LineCase& c = GetParam();
    // Whole vectors are compared, so a finding too many, one too few or a changed order fails the
    // case. No files folder is passed, so links and unlisted files play no part here.
    EXPECT_EQ(check(c.list, c.format, c.reading).found, c.expected);
}

// "Sn" in these lists is a text of n blanks, so that the columns show.
const std::string CleanNormal = test::crlfLines({
    "DOOM19S.ZIP  Doom v1.9 shareware",
    "                               | Needs a 386",
    " +CGA/EGA, plays on any PC",
    "",
    "README.TXT",
});
// The columns matter: the size ends in column 21, the date starts in column 23 and the text in
// column 33. Changing the blanks would make this a list with another layout.
const std::string CleanExtended = test::crlfLines({
    "PKZ204G.EXE    202574 01-Feb-93  PKZIP 2.04g, the archiver",
    "                               | Self-extracting",
    "LIST90G.ZIP    123456 01-Sep-97  LIST 9.0g file viewer",
});
// Off the columns of CleanExtended: column 23, where the date starts there, holds a lone digit
// here, and the date starts only in column 25. The names are 13 characters long, so they end in
// column 13.
const std::string ShiftedExtended = test::crlfLines({
    "GAMEFILE1.ZIP  12345  4 21-Sep-94  A game",
    "TOOLFILE2.ZIP  23456  0 22-Sep-94  A tool",
    "DISKFILE3.ZIP  34567  2 23-Sep-94  A disk",
});
// One column to the right of CleanExtended: the size ends in column 22, the date starts in column
// 24 and the text in column 34. That shift is what tells the two layouts apart when this list is
// read as Extended.
const std::string CleanFilesLst = test::crlfLines({
    "SECOND.ZIP     1832960 22-Jul-93  Second Reality",
    " >Assembly '93, PC demo",
    "CRYSTAL.ZIP     654321 05-Apr-94  Crystal Dream 2",
});

// Pairs to keep together: header lines, rules, tabs and long names are findings when read exactly
// and none when read leniently. Some cases hold a line that must not be found: of three bracketed
// texts, "[00]" and "{  0}" are counters but "[sic]" is not, and 31-31-94 is no date while
// 01-Feb-93 is. The list with a zero byte is joined from pieces, since a string built from a plain
// literal would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListCheckLines,
    testing::Values(
        LineCase{"CleanNormal", CleanNormal, N, {}, {}},
        LineCase{"CleanExtended", CleanExtended, E, {}, {}},
        LineCase{"CleanFilesLst", CleanFilesLst, L, {}, {}},
        LineCase{"CleanNormalLenient", CleanNormal, N, lenientReading(), {}},
        LineCase{"CleanFilesLstLenient", CleanFilesLst, L, lenientReading(), {}},
        LineCase{"HeaderBeforeTheFirstEntry",
                 test::crlfLines({" Aminet CD: comm/bbs", "FOO.LHA      A door"}),
                 N,
                 {},
                 {{1, FindingKind::Header}}},
        LineCase{"DashComment",
                 test::crlfLines({"FOO.LHA      A door", "- uploaded by the sysop"}),
                 N,
                 {},
                 {{2, FindingKind::Rule}}},
        LineCase{"RuleOfEquals",
                 test::crlfLines({"FOO.LHA      A door", "==============="}),
                 N,
                 {},
                 {{2, FindingKind::Rule}}},
        LineCase{"TabContinuation",
                 test::crlfLines({"FOO.ZIP      A door", "\t\t  and more of it"}),
                 N,
                 {},
                 {{2, FindingKind::Continuation}}},
        LineCase{"OneBlankContinuation",
                 test::crlfLines({"FOO.ZIP  03/24/92 Clip art", " 1950's clip art"}),
                 N,
                 {},
                 {{2, FindingKind::Continuation}}},
        LineCase{"TitleInAnExtendedList",
                 test::crlfLines({"Name           Size   Date", CleanExtended}),
                 E,
                 {},
                 {{1, FindingKind::Header}}},
        LineCase{"HeadersReadLeniently",
                 test::crlfLines({" Aminet CD: comm/bbs", " --------", "FOO.LHA      A door",
                                  "\t\tand more", "- comment", "~~~~~~~~"}),
                 N,
                 lenientReading(),
                 {}},
        LineCase{"LongName",
                 test::crlfLines({"TEMPERATURE_SYSTEM.INO Sensors", "A.ZIP        Short"}),
                 N,
                 {},
                 {{1, FindingKind::LongName}}},
        LineCase{"LongNameReadLeniently",
                 test::crlfLines({"TEMPERATURE_SYSTEM.INO Sensors"}),
                 N,
                 lenientReading(),
                 {}},
        LineCase{"QuotedName",
                 test::crlfLines({"\"my file.txt\" A file with a blank"}),
                 N,
                 {},
                 {{1, FindingKind::QuotedName}}},
        LineCase{"TabInName",
                 test::crlfLines({"STREET.EXE\t(Program file)", "MCI.VBX\t\t(Code library)"}),
                 N,
                 {},
                 {{1, FindingKind::NameWithTab}, {2, FindingKind::NameWithTab}}},
        LineCase{"Counter",
                 test::crlfLines({"ZONE66G.ZIP  [00] Add-on", "NOCOUNT.ZIP  [sic] Text",
                                  "QWK.ZIP      {  0} Mail reader"}),
                 N,
                 {},
                 {{1, FindingKind::Counter}, {3, FindingKind::Counter}}},
        LineCase{"UnreadableDate",
                 test::crlfLines({"PKZ204G.EXE    202574 01-Feb-93  PKZIP",
                                  "ARJ241A.EXE    238947 31-31-94  ARJ"}),
                 E,
                 {},
                 {{2, FindingKind::Date}}},
        LineCase{"FilesLstReadAsExtended", CleanFilesLst, E, {}, {{1, FindingKind::Layout}}},
        LineCase{"ExtendedReadAsNormal", CleanExtended, N, {}, {{1, FindingKind::Layout}}},
        LineCase{"NormalReadAsExtended", CleanNormal, E, {}, {{1, FindingKind::Layout}}},
        // Sizes and dates off the columns: the names fit Normal's, but read leniently as
        // Extended every size and date is read, which Normal would not.
        LineCase{"ExtendedOffItsColumnsReadLeniently", ShiftedExtended, E, lenientReading(), {}},
        LineCase{"ExtendedOffItsColumnsReadExactly",
                 ShiftedExtended,
                 E,
                 {},
                 {{1, FindingKind::Counter},
                  {2, FindingKind::Counter},
                  {3, FindingKind::Counter},
                  {1, FindingKind::Layout}}},
        LineCase{"ZeroByte",
                 std::string("FOO.ZIP      A door\r\nPK\x03\x04") + '\0' + "\x14\r\nmore",
                 N,
                 {},
                 {{2, FindingKind::NotAList}}},
        LineCase{"HtmlPage",
                 test::crlfLines({"", "<!DOCTYPE html>", "<html><body>", "</body></html>"}),
                 N,
                 {},
                 {{2, FindingKind::NotAList}}},
        LineCase{"Prose",
                 test::crlfLines({"x86/MS-DOS Interrupt List, Release 54",
                                  "A Comprehensive listing of interrupt",
                                  "calls, both documented and undocumented."}),
                 N,
                 {},
                 {{1, FindingKind::NotAList}}},
        LineCase{"InvalidUtf8",
                 "README.TXT   caf\xc3\xa9\r\nCAFE.ZIP     Caf\x82 Racer\r\n",
                 N,
                 encodedReading(ListEncoding::Utf8),
                 {{2, FindingKind::Encoding}}},
        LineCase{"Cp866ReadAsCp437",
                 test::crlfLines({"TCPBOOK      \x91\xa5\xac\xa5\xa9\xe1\xe2\xa2\xae "
                                  "\xaf\xe0\xae\xe2\xae\xaa\xae\xab\xae\xa2 TCP/IP",
                                  "ASMDOS.DOC   \x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa8\xe0"
                                  "\xae\xa2\xa0\xad\xa8\xa5 \xad\xa0 \xa0\xe1\xe1\xa5"
                                  "\xac\xa1\xab\xa5\xe0\xa5"}),
                 N,
                 {},
                 {{1, FindingKind::Encoding}}},
        LineCase{"Cp866ReadAsCp866",
                 test::crlfLines({"TCPBOOK      \x91\xa5\xac\xa5\xa9\xe1\xe2\xa2\xae "
                                  "\xaf\xe0\xae\xe2\xae\xaa\xae\xab\xae\xa2 TCP/IP",
                                  "ASMDOS.DOC   \x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa8\xe0"
                                  "\xae\xa2\xa0\xad\xa8\xa5 \xad\xa0 \xa0\xe1\xe1\xa5"
                                  "\xac\xa1\xab\xa5\xe0\xa5"}),
                 N,
                 encodedReading(ListEncoding::Cp866),
                 {}}),
    test::CaseName());

TEST(ListCheck, ShowsTenOfAKindAndCountsTheRest) {
    std::string list;
    // Each name has at least 22 characters, 17 before the number and 4 after it, so all twelve
    // lines give the same kind of finding.
    for (int i = 0; i < 12; ++i) {
        list += "A_VERY_LONG_NAME_" + std::to_string(i) + ".ZIP text\r\n";
    }
    const Checked checked = check(list, N);
    ASSERT_EQ(checked.found.size(), 11u);
    EXPECT_EQ(checked.found.back(), (Found{11, FindingKind::LongName}));
    EXPECT_EQ(checked.texts.back(), "2 more lines like the ones above");
    // Every finding counts, shown or not, and the summary itself does not: 12, neither 11 nor 13.
    EXPECT_EQ(checked.findings, 12);
    // A long name is reported but still makes an entry.
    EXPECT_EQ(checked.entries, 12);
}

// Lines full of colour codes of every kind: a list all the same, with its entries
// counted as the page writes them.
TEST(ListCheck, ColourCodesAreNoBinaryData) {
    std::string list;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        // The literal is broken after \x0f on purpose: a hex escape takes every hex digit that
        // follows, so the D of "Disk" would become part of it. The other escapes are followed by
        // characters that are no hex digits, such as the t of "tool" or the h of "hbold"; keep
        // that in mind when changing the text.
        list += "TOOL" + n +
                ".ZIP    \x16\x01\x0f"
                "Disk \x16\x01\x10tool\x16\x02 \x19-\x05 " +
                "\x1b[1;33m" + n + "\x1b[0m @X0Fv|09" + n + " \x01hbold\r\n";
    }
    for (const ListReading& reading : {ListReading{}, lenientReading()}) {
        const Checked checked = check(list, N, reading);
        // The name of the read mode goes into the message, since the loop runs the same list
        // exactly and leniently and the line of a failure would not tell which.
        EXPECT_EQ(checked.found, std::vector<Found>{}) << nameOf(reading.read, ReadModeNames);
        EXPECT_EQ(checked.entries, 6) << nameOf(reading.read, ReadModeNames);
    }
    // Control bytes that are no codes still tell binary data.
    EXPECT_EQ(check("TOOL.ZIP    \x02\x03\x04\x05\x06\x07 x\r\n", N, lenientReading()).found,
              (std::vector<Found>{{1, FindingKind::NotAList}}));
}

TEST(ListCheck, TellsTheEncodingItWouldRead) {
    const Checked checked = check(
        "TCPBOOK.TXT  \x91\xa5\xac\xa5\xa9\xe1\xe2\xa2\xae \xaf\xe0\xae\xe2\xae\xaa\xae\xab\xae"
        "\xa2 \x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa8\xe0\xae\xa2\xa0\xad\xa8\xa5\r\n",
        N);
    // Guards the access to texts[0], and also checks that the encoding is told once and that
    // nothing else is found in the line.
    ASSERT_EQ(checked.texts.size(), 1u);
    // The full sentence is compared: it must name the encoding that fits, the one in use, and the
    // setting that would change it.
    EXPECT_EQ(checked.texts[0],
              "the text reads as cp866 rather than cp437; encoding = cp866 reads it so");
}

// A files folder set against a list of three entries: FOO.ZIP is there with other capitals,
// BAR.ZIP is there exactly, and GONE.ZIP is not there. Of the other files, extra.zip is named by
// no entry, and files.bbs has the name check() gives the list by default.
class ListCheckFolder : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Foo.zip", "BAR.ZIP", "extra.zip", "files.bbs"}) {
            folder.write(name, "x");
        }
        // A folder is no file an entry must name.
        folder.write("older/OLD.ZIP", "x");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a folder that was not read.
        ASSERT_TRUE(AreaFiles::read(folder.path(), false, files).isOk());
    }

    // The check gets a pointer to `files`, a member of the fixture, which lives until the test is
    // over.
    std::vector<Found> found(ListReading reading) {
        return check(
                   test::crlfLines({"FOO.ZIP      one", "BAR.ZIP      two", "GONE.ZIP     three"}),
                   N, reading, &files)
            .found;
    }

    test::TempFolder folder;
    AreaFiles files;
};

TEST_F(ListCheckFolder, LowerCaseLinksMissTheFilesWithCapitals) {
    // By default links are in lower case, and neither Foo.zip nor BAR.ZIP is spelt so; all three
    // links miss. Still, only extra.zip is unlisted: an entry names its file whatever the case,
    // even when its link fails. files.bbs and the folder older are not reported either.
    const std::vector<Found> expected{{1, FindingKind::MissingFile},
                                      {2, FindingKind::MissingFile},
                                      {3, FindingKind::MissingFile},
                                      {0, FindingKind::UnlistedFile}};
    EXPECT_EQ(found(ListReading{}), expected);
}

TEST_F(ListCheckFolder, KeptCaseLinksFindTheExactName) {
    ListReading reading;
    reading.letterCase = LetterCase::Keep;
    const std::vector<Found> expected{{1, FindingKind::MissingFile},
                                      {3, FindingKind::MissingFile},
                                      {0, FindingKind::UnlistedFile}};
    EXPECT_EQ(found(reading), expected);
}

TEST_F(ListCheckFolder, DiskLinksMatchIgnoringCase) {
    ListReading reading;
    reading.links = LinkTarget::Disk;
    // Calls check() itself instead of found(), since the text of the last finding is needed too.
    const Checked checked =
        check(test::crlfLines({"FOO.ZIP      one", "BAR.ZIP      two", "GONE.ZIP     three"}), N,
              reading, &files);
    // Links take the spelling on disk, so FOO.ZIP reaches Foo.zip and only GONE.ZIP has no file.
    const std::vector<Found> expected{{3, FindingKind::MissingFile},
                                      {0, FindingKind::UnlistedFile}};
    EXPECT_EQ(checked.found, expected);
    EXPECT_EQ(checked.texts.back(),
              "extra.zip is in the files folder, but no entry names it; unlisted = show would "
              "give it an entry");
}

// Marked or hidden, an entry without its file has no link that could fail; hidden, it is
// no entry of the page either. A link that differs in case fails all the same.
TEST_F(ListCheckFolder, MarkedAndHiddenEntriesHaveNoLinkToMiss) {
    for (const MissingFile missing : {MissingFile::Mark, MissingFile::Hide}) {
        ListReading reading;
        reading.missing = missing;
        const Checked checked =
            check(test::crlfLines({"FOO.ZIP      one", "BAR.ZIP      two", "GONE.ZIP     three"}),
                  N, reading, &files);
        const std::vector<Found> expected{{1, FindingKind::MissingFile},
                                          {2, FindingKind::MissingFile},
                                          {0, FindingKind::UnlistedFile}};
        EXPECT_EQ(checked.found, expected);
        // Hiding drops GONE.ZIP alone, 3 - 1 = 2. FOO.ZIP and BAR.ZIP still count although their
        // links miss.
        EXPECT_EQ(checked.entries, missing == MissingFile::Hide ? 2 : 3);
    }
}

// Whatever the check finds in a list, its entries (with the unlisted files it adds) are
// the page's: it counts what the page's stream decided, past a line it takes for binary
// data, for lines it would read otherwise than the page and for files it names apart.
struct CountCase {
    const char* name;
    std::string list;
    ListReading reading;
    bool withFiles;  // a files folder holding FOO.ZIP alone
};

// Takes the reading by value and gives back the changed copy, so it can wrap another one, as in
// hiding(lenientReading()).
ListReading hiding(ListReading reading) {
    reading.missing = MissingFile::Hide;
    return reading;
}

// The check's entries and unlisted files against the entries of the page, each
// reading a list of the Normal layout; `withFiles`: a files folder holding FOO.ZIP.
void expectCheckCountsThePage(const std::string& listBytes, const ListReading& reading,
                              bool withFiles) {
    // The list goes into the root of this folder and the area's files into "files" below it. Both
    // hold a files.bbs, so the path and not the name tells the list from the file in the area.
    test::TempFolder folder;
    folder.write("files/FOO.ZIP", "x");
    // Another area's list, named as this one's.
    folder.write("files/files.bbs", "x");
    AreaFiles files;
    ASSERT_TRUE(AreaFiles::read(folder / "files", false, files).isOk());
    // The files are read in either case, but without `withFiles` both the page and the check get a
    // null pointer and so no folder to compare with.
    AreaListing area{"/f/", N, true, U'.', reading, withFiles ? &files : nullptr};
    // Both learn the list's shape from the file.
    area.list = folder.write("files.bbs", listBytes);
    // The page reads the list back from disk while the check gets the bytes from memory; the
    // counts can be compared only because the file was written from the same `listBytes`.
    LineSource list;
    ASSERT_TRUE(openList(list, area.list, reading).isOk());
    test::StringFile page;
    PageWriter writer(page);
    const int shown = AreaPage().writeAreaEntries(list, writer, area);
    // Format, reading, files and list path must be the ones the area was given above, or the two
    // would be counting different pages.
    const Checked checked =
        check(listBytes, N, reading, withFiles ? &files : nullptr, "files.bbs", area.list);
    // The page counts the files it adds along with the entries, while the check keeps them apart,
    // hence the sum.
    EXPECT_EQ(checked.entries + checked.unlisted, shown);
}

class ListCheckCounts : public testing::TestWithParam<CountCase> {};

TEST_P(ListCheckCounts, AreTheEntriesThePageShows) {
    const CountCase& c = GetParam();
    expectCheckCountsThePage(c.list, c.reading, c.withFiles);
}

// Lists whose names have no extension, their prose text of the page for both; names
// of the list's own layout are file names, and such a list is no text.
TEST(ListCheckCounts, OfListsWithoutExtensionsAreTheEntriesThePageShows) {
    for (const test::ExtensionlessList& list : test::extensionlessLists()) {
        // The checks run inside a helper shared by all lists, so a failure there needs the name of
        // the list to be traced.
        SCOPED_TRACE(list.name);
        // The helper reads every list as Normal, so a list with another layout would be compared
        // under the wrong one.
        ASSERT_EQ(list.format, ListFormat::Normal);
        expectCheckCountsThePage(list.list, lenientReading(), false);
        // The second run hides entries whose file is missing. As the folder has only FOO.ZIP
        // beside its files.bbs, this tests that the check leaves out the same entries as the page.
        expectCheckCountsThePage(list.list, hiding(lenientReading()), true);
        test::TempFolder folder;
        // The path of a written file is passed along with the bytes, because the shape of the list
        // is learned from the file.
        const Checked checked = check(list.list, N, lenientReading(), nullptr, "files.bbs",
                                      folder.write("files.bbs", list.list));
        EXPECT_EQ(checked.found, std::vector<Found>{});
        // Agreeing with the page would not show an error both share, so the count is also held
        // against the entries known for the list.
        EXPECT_EQ(checked.entries, static_cast<int>(list.entries.size()));
    }
}

ListReading showingUnlisted() {
    ListReading reading;
    reading.unlisted = UnlistedFiles::Show;
    return reading;
}

// Each case has something that could make the two counts part: entries after a line of control
// bytes, a rule or header before an entry whose file is missing and hidden, prose ahead of the
// entries, and a folder whose FOO.ZIP no entry names, so that the page adds it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListCheckCounts,
    testing::Values(
        CountCase{"PastControlBytes",
                  test::crlfLines({"FOO.ZIP      one", "BAR.ZIP      \x02\x02\x02\x02\x02 two",
                                   "BAZ.ZIP      three"}),
                  {},
                  false},
        CountCase{"RuleHidingMissingFiles",
                  test::crlfLines({"==============================", "FOO.ZIP      one",
                                   "GONE.ZIP     two"}),
                  hiding({}), true},
        CountCase{"HeaderReadLenientlyHidingMissingFiles",
                  test::crlfLines({" Files of the board", "FOO.ZIP      one", "  more of it",
                                   "GONE.ZIP     two"}),
                  hiding(lenientReading()), true},
        CountCase{"ProseOffTheListsShape",
                  test::crlfLines({"Welcome to the files.", "BOARD NAME", "10:Tools",
                                   "FOO.ZIP      one", "BAR.ZIP      two", "BAZ.ZIP      three",
                                   "QUX.ZIP      four", "FIN.ZIP      five", "ONE.ZIP      six"}),
                  lenientReading(), true},
        CountCase{"UnlistedFilesAndAListOfAnotherArea", test::crlfLines({"GONE.ZIP     one"}),
                  showingUnlisted(), true}),
    test::CaseName());

// Which file a name spelt as neither finds hangs on nothing the sysop sees.
TEST(ListCheck, TellsFilesThatDifferOnlyInCase) {
    test::TempFolder folder;
    // Needs a file system that tells case apart; on one that does not, the first three names would
    // be a single file and there would be no clash to find.
    for (const char* name : {"GAME.ZIP", "game.zip", "Game.zip", "TOOLS.ZIP"}) {
        folder.write(name, "x");
    }
    AreaFiles files;
    ASSERT_TRUE(AreaFiles::read(folder.path(), false, files).isOk());
    ListReading reading;
    reading.links = LinkTarget::Disk;
    const Checked checked =
        check(test::crlfLines({"GAME.ZIP     one", "TOOLS.ZIP    two"}), N, reading, &files);
    // The entry GAME.ZIP names the file spelt exactly so, which leaves game.zip and Game.zip
    // unlisted, one finding each. The clash is one finding for the whole group, and TOOLS.ZIP
    // gives none.
    const std::vector<Found> expected{{0, FindingKind::UnlistedFile},
                                      {0, FindingKind::UnlistedFile},
                                      {0, FindingKind::CaseClash}};
    EXPECT_EQ(checked.found, expected);
    // The names come in byte order, capitals before small letters, and not in the order they were
    // written above. The first of them, GAME.ZIP, is also the one any other spelling falls back
    // to.
    EXPECT_EQ(checked.texts.back(),
              "GAME.ZIP, Game.zip and game.zip in the files folder differ only in case; an entry "
              "spelt as one of them names it, any other spelling names GAME.ZIP");
}

}  // namespace
}  // namespace kolvane
