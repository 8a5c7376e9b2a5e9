// The check of an area whose entries take descriptions from their archives, or whose
// unlisted files get entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/lists/ListCheck.h"
#include "core/run/BoardCheck.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"

namespace kolvane {
namespace {

using test::ArchiveKind;
using test::TempFolder;
using test::TestArchive;

// Before each test the fixture writes one file for each case the check tells apart, then reads the
// folder into `files`. check() runs one fixed list over that folder, so the tests differ only in
// the ListReading they pass.
class ArchiveCheck : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "files");
        for (const char* name : {"A.ZIP", "B.ZIP", "UNLISTED.ZIP"}) {
            TestArchive archive(folder / "files" / name, ArchiveKind::Zip);
            archive.add("FILE_ID.DIZ", std::string("About ") + name);
        }
        for (const char* name : {"OLD1.ARJ", "OLD2.ARJ", "OLD3.ARJ"}) {
            // The two bytes stand in a literal apart from "arj": a hex escape takes every hex
            // digit after it, so the a would join \xEA.
            folder.write(std::string("files/") + name, std::string("\x60\xEA", 2) + "arj");
        }
        {
            TestArchive archive(folder / "files/SECRET.ZIP", ArchiveKind::EncryptedZip);
            // Whether an encrypted ZIP can be written is known only at run time. The flag keeps
            // the answer, so that a test expects the encrypted finding only where such a file
            // exists.
            encrypted = archive.usable();
            if (encrypted) {
                archive.add("FILE_ID.DIZ", "hidden");
            } else {
                // The archive is closed before its path is written over. SECRET.ZIP then exists
                // but is empty: the list still names a present file, and no archive trouble is
                // expected of it.
                archive.close();
                folder.write("files/SECRET.ZIP", "");
            }
        }
        folder.write("files/README.TXT", "not an archive");
        folder.write("files/.hidden", "");
        // Read last, so that `files` knows every name written above. A fatal failure in SetUp
        // keeps the test body from running on a half-read folder.
        ASSERT_TRUE(AreaFiles::read(folder / "files", false, files).isOk());
    }

    // The findings in the order they were reported, and the two counts as they stand after
    // finish().
    struct Checked {
        std::vector<std::string> lines;  // "kind: text"
        int described = 0;
        int unlisted = 0;
    };

    // In the case of the list, so that every link names its file.
    Checked check(ListReading reading) {
        reading.letterCase = LetterCase::Keep;
        Checked checked;
        ListCheck check(ListCheckSetup{ListFormat::Normal, reading, &files, {"files.bbs"}},
                        [&](const ListFinding& finding) {
                            checked.lines.push_back(std::string(findingKindName(finding.kind)) +
                                                    ": " + finding.text);
                        });
        // Only B.ZIP brings words of its own, so the other entries depend on their archives.
        // UNLISTED.ZIP and .hidden are left out on purpose, to be found as unlisted.
        for (const char* line : {"A.ZIP", "B.ZIP        Own words", "OLD1.ARJ", "OLD2.ARJ",
                                 "OLD3.ARJ", "SECRET.ZIP", "README.TXT"}) {
            check.line(line, false);
        }
        // Which files no entry names is known only after the last line, so the counts are read
        // after this call.
        check.finish();
        checked.described = check.describedCount();
        checked.unlisted = check.unlistedCount();
        return checked;
    }

    TempFolder folder;
    AreaFiles files;
    bool encrypted = false;
};

TEST_F(ArchiveCheck, TellsWhatTheArchivesGiveOncePerTrouble) {
    ListReading reading;
    reading.descriptions = DescriptionSource::Archive;
    const Checked checked = check(reading);
    EXPECT_EQ(checked.described, 1);  // A.ZIP; B.ZIP has the list's own
    // The order counts, as whole vectors are compared: unlisted files first, then archive
    // troubles. The three ARJ files share a reason and make one finding, which names the first and
    // counts the rest: 3 - 1 = 2 others.
    std::vector<std::string> expected{
        "unlisted-file: .hidden is in the files folder, but no entry names it",
        "unlisted-file: UNLISTED.ZIP is in the files folder, but no entry names it; unlisted "
        "= show would give it an entry",
        "archive: OLD1.ARJ and 2 others give no description from the archive: a kind of "
        "archive that cannot be read"};
    if (encrypted) {
        expected.push_back("archive: SECRET.ZIP gives no description from the archive: encrypted");
    }
    EXPECT_EQ(checked.lines, expected);
    // A file that is only reported as unlisted does not count as an added entry.
    EXPECT_EQ(checked.unlisted, 0);
}

TEST_F(ArchiveCheck, UnlistedShowCountsTheEntriesItAdds) {
    ListReading reading;
    reading.descriptions = DescriptionSource::Archive;
    reading.unlisted = UnlistedFiles::Show;
    const Checked checked = check(reading);
    EXPECT_EQ(checked.unlisted, 1);   // not the dot file
    EXPECT_EQ(checked.described, 2);  // A.ZIP and the unlisted one
    EXPECT_NE(std::find(checked.lines.begin(), checked.lines.end(),
                        "unlisted-file: UNLISTED.ZIP is in the files folder, but no entry names "
                        "it; unlisted = show gives it an entry after the list's"),
              checked.lines.end());
    // Without descriptions = archive, no archive is opened.
    reading.descriptions = DescriptionSource::List;
    // Only the source of the descriptions changes; unlisted stays at Show. The ARJ files that gave
    // a finding above must now give none.
    const Checked listOnly = check(reading);
    EXPECT_EQ(listOnly.described, 0);
    for (const std::string& line : listOnly.lines) {
        EXPECT_FALSE(line.starts_with("archive:")) << line;
    }
}

// Both counts are set before the first call and stay the same for the second, so it is the
// reading's keys that bring them into the line, not the counts being above zero.
TEST(ArchiveCheckSummary, TellsWhatTheKeysAddOnlyWhereSet) {
    AreaCheckSummary summary;
    summary.areaNumber = 1;
    summary.name = "Games";
    summary.list = "games.bbs";
    summary.format = ListFormat::Normal;
    summary.lines = summary.entries = 2;
    summary.fromArchives = 1;
    summary.unlisted = 1;
    EXPECT_EQ(summaryLine(summary),
              "area 001 Games: 2 lines, 2 entries, no findings (games.bbs, N, read = exact)");
    summary.reading.descriptions = DescriptionSource::Archive;
    summary.reading.unlisted = UnlistedFiles::Show;
    EXPECT_EQ(summaryLine(summary),
              "area 001 Games: 2 lines, 2 entries, no findings, 1 described from archives, 1 "
              "unlisted file added (games.bbs, N, read = exact)");
}

}  // namespace
}  // namespace kolvane
