/*
 * Checks how the areas in gacfg.dat are loaded, numbered, saved and read one at a time. A record
 * is five lines with nothing between records, so a line's place alone says which field it is.
 * AreaBase::load gives each record a display number, and save writes the records back with a page
 * file formed anew from that number. AreaBaseReader walks the same format and hands out bare
 * records. Each test works in a temporary folder of its own.
 */
#include "core/settings/AreaBase.h"

#include <gtest/gtest.h>

#include "core/settings/AreaBaseReader.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::TempFolder;

const std::string TwoAreas =
    crlfLines({"Games", "c:\\bbs\\games\\files.bbs", "E", "/files/games/", "001.html", "Utilities",
               "d:\\util\\files.lst", "L", "/util/", "002.html"});

// The number comes first here so that the expectations read in order; AreaEntry itself holds the
// record first.
AreaEntry entry(int number, AreaRecord record) {
    return {std::move(record), number};
}

// A missing file counts as a base without areas, not as an error.
TEST(AreaBase, MissingAndEmptyFilesHaveNoAreas) {
    TempFolder folder;
    EXPECT_TRUE(AreaBase::load(folder / "gacfg.dat").entries.empty());
    folder.write("gacfg.dat", "");
    EXPECT_TRUE(AreaBase::load(folder / "gacfg.dat").entries.empty());
}

TEST(AreaBase, LoadNumbersTheRecordsInFileOrder) {
    TempFolder folder;
    folder.write("gacfg.dat", TwoAreas);
    AreaBase base = AreaBase::load(folder / "gacfg.dat");
    ASSERT_EQ(base.entries.size(), 2u);
    EXPECT_EQ(base.entries[0],
              entry(1, {"Games", "c:\\bbs\\games\\files.bbs", "E", "/files/games/", "001.html"}));
    EXPECT_EQ(base.entries[1],
              entry(2, {"Utilities", "d:\\util\\files.lst", "L", "/util/", "002.html"}));
}

TEST(AreaBase, RecordCutShortKeepsEmptyFields) {
    TempFolder folder;
    // Seven lines: the second record has only its name and list path.
    folder.write("gacfg.dat", crlfLines({"A", "a.bbs", "N", "/a/", "001.html", "B", "b.bbs"}));
    AreaBase base = AreaBase::load(folder / "gacfg.dat");
    // Seven lines are one full record of five and two lines of the next, which is kept and not
    // dropped.
    ASSERT_EQ(base.entries.size(), 2u);
    EXPECT_EQ(base.entries[1], entry(2, {"B", "b.bbs", "", "", ""}));
}

TEST(AreaBase, BlankLineAfterLastRecordIsOneMoreEmptyArea) {
    TempFolder folder;
    folder.write("gacfg.dat", TwoAreas + "\r\n");
    AreaBase base = AreaBase::load(folder / "gacfg.dat");
    ASSERT_EQ(base.entries.size(), 3u);
    // The blank line is the eleventh, so it becomes the name of a third record, whose other four
    // fields have no line at all.
    EXPECT_EQ(base.entries[2], entry(3, {}));
}

TEST(AreaBase, LastLineWithoutLineEndIsReadWholeAndSavedWithOne) {
    TempFolder folder;
    folder.write("gacfg.dat", "A\r\na.bbs\r\nN\r\n/a/\r\n001.html");
    AreaBase base = AreaBase::load(folder / "gacfg.dat");
    ASSERT_EQ(base.entries.size(), 1u);
    EXPECT_EQ(base.entries[0].record.pageFile, "001.html");
    ASSERT_TRUE(base.save(folder / "gacfg.dat").isOk());
    EXPECT_EQ(folder.read("gacfg.dat"), crlfLines({"A", "a.bbs", "N", "/a/", "001.html"}));
}

// The page file read from disk plays no part in saving: x.htm, an empty field and 999.html become
// 001.html, 002.html and 003.html.
TEST(AreaBase, SaveFormsThePageFileFromTheDisplayNumber) {
    TempFolder folder;
    folder.write("gacfg.dat", crlfLines({"A", "", "N", "/", "x.htm", "B", "", "E", "/", "", "C", "",
                                         "L", "/", "999.html"}));
    AreaBase base = AreaBase::load(folder / "gacfg.dat");
    ASSERT_TRUE(base.save(folder / "gacfg.dat").isOk());
    EXPECT_EQ(folder.read("gacfg.dat"), crlfLines({"A", "", "N", "/", "001.html", "B", "", "E", "/",
                                                   "002.html", "C", "", "L", "/", "003.html"}));

    // After a removal, until the next load, C keeps the number it is shown under.
    base.entries.erase(base.entries.begin() + 1);
    // Save does not renumber: A and C are written as 001 and 003, with a gap where B was.
    ASSERT_TRUE(base.save(folder / "gacfg.dat").isOk());
    EXPECT_EQ(folder.read("gacfg.dat"),
              crlfLines({"A", "", "N", "/", "001.html", "C", "", "L", "/", "003.html"}));
    // Loading counts anew from the order in the file, so C, now second, becomes 002.html.
    ASSERT_TRUE(AreaBase::load(folder / "gacfg.dat").save(folder / "gacfg.dat").isOk());
    EXPECT_EQ(folder.read("gacfg.dat"),
              crlfLines({"A", "", "N", "/", "001.html", "C", "", "L", "/", "002.html"}));
}

TEST(AreaBase, EmptyBaseSavesAnEmptyFile) {
    TempFolder folder;
    folder.write("gacfg.dat", TwoAreas);
    // The file holds two areas beforehand, so the save has to empty it and not leave it alone.
    ASSERT_TRUE(AreaBase{}.save(folder / "gacfg.dat").isOk());
    EXPECT_EQ(folder.read("gacfg.dat"), "");
}

TEST(AreaBase, MoreThanCapacityLoadsAndSavesEveryRecord) {
    TempFolder folder;
    std::string text;
    for (int i = 1; i <= 1001; ++i) {
        text += crlfLines({"Area " + std::to_string(i), "", "N", "/", ""});
    }
    folder.write("gacfg.dat", text);
    AreaBase base = AreaBase::load(folder / "gacfg.dat");
    ASSERT_EQ(base.entries.size(), 1001u);
    ASSERT_TRUE(base.save(folder / "gacfg.dat").isOk());
    AreaBase again = AreaBase::load(folder / "gacfg.dat");
    ASSERT_EQ(again.entries.size(), 1001u);
    EXPECT_EQ(again.entries[1000].record.name, "Area 1001");
    // Three digits are the least width, not the greatest: number 1 gives 001.html, and number 1001
    // keeps all four digits.
    EXPECT_EQ(again.entries[1000].record.pageFile, "1001.html");
}

TEST(AreaBase, FailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    folder.write("gacfg.dat", TwoAreas);
    AreaBase base = AreaBase::load(folder / "gacfg.dat");
    // The base must differ from the file, or an unchanged file after the failed save would prove
    // nothing.
    base.entries.pop_back();
    // Each step of the save fails in turn: creating the new file, writing to it, and putting it in
    // place.
    for (auto fault :
         {test::FaultyFileSystem::Fault::CreateFails, test::FaultyFileSystem::Fault::AppendFails,
          test::FaultyFileSystem::Fault::CommitFails}) {
        test::FaultyFileSystem faulty(fault, 10);
        Status status = base.save(folder / "gacfg.dat", faulty);
        EXPECT_FALSE(status.isOk());
        // The error names the file that was to be saved, not the temporary one.
        EXPECT_EQ(status.what(), (folder / "gacfg.dat").string());
        EXPECT_EQ(folder.read("gacfg.dat"), TwoAreas);
        // The folder is shared by all three turns, so a file left behind by one of them would show
        // here.
        EXPECT_EQ(folder.listing(), "gacfg.dat");
    }
}

TEST(AreaBaseReader, ReadsRecordByRecord) {
    TempFolder folder;
    folder.write("gacfg.dat", TwoAreas + "Third\r\n");
    AreaBaseReader reader(folder / "gacfg.dat");
    AreaRecord record;
    std::vector<std::string> names;
    // One record object is used for every call. "Third|" shows that next() clears the fields the
    // file no longer fills: the 002.html of the record before does not linger.
    while (reader.next(record)) {
        names.push_back(record.name + "|" + record.pageFile);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Games|001.html", "Utilities|002.html", "Third|"}));
    AreaBaseReader missing(folder / "nothing.dat");
    // A missing file gives no record at all, the same as an empty one.
    EXPECT_FALSE(missing.next(record));
}

// Both carriage returns belong to the line end. Were the first taken as an end of its own, an
// empty line would follow each field and move the later ones out of place.
TEST(AreaBaseReader, DoubledCarriageReturnsEndOneLine) {
    TempFolder folder;
    folder.write("gacfg.dat",
                 "Games\r\r\nlists\\games.bbs\r\r\nN\r\r\n/games/\r\r\n001.html\r\r\n");
    AreaBaseReader reader(folder / "gacfg.dat");
    AreaRecord record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record, (AreaRecord{"Games", "lists\\games.bbs", "N", "/games/", "001.html"}));
    // The last doubled line end must not begin another, empty record.
    EXPECT_FALSE(reader.next(record));
}

}  // namespace
}  // namespace kolvane
