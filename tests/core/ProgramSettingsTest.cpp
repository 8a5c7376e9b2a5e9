/*
 * Checks the settings file pcfg.dat, whose meaning lies only in the order of its lines: site name,
 * site address, mail, web root, browser. Reading fills the fields line by line and leaves the
 * others at their defaults; writing first brings the web root into its stored form and then puts
 * down exactly five lines. The tests also cover a write that fails, which must leave the old file
 * as it was, and the check for whether settings are there at all.
 */
#include "core/settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::PrintTo;
using test::TempFolder;

struct ReadCase {
    const char* name;
    std::string file;  // "<missing>": no file at all
    ProgramSettings expected;
};

// The browser has a default because a file with fewer than five lines keeps the default browser,
// while an empty fifth line clears it.
ProgramSettings settingsOf(std::string siteName, std::string siteUrl, std::string email,
                           std::string webRoot, std::string browser = defaultBrowserPath()) {
    // Filled by position, so the members of ProgramSettings must stay in this order.
    return {std::move(siteName), std::move(siteUrl), std::move(email), std::move(webRoot),
            std::move(browser)};
}

class ProgramSettingsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProgramSettingsRead, FillsAsManyFieldsAsTheFileHasLines) {
    TempFolder folder;
    // An empty string cannot stand for a missing file, as an empty file is a case of its own.
    if (GetParam().file != "<missing>") {
        folder.write("pcfg.dat", GetParam().file);
    }
    EXPECT_EQ(readProgramSettings(folder / "pcfg.dat"), GetParam().expected);
}

// A line ends at a line feed, and the CRs directly before it go with it, be it one or two. A CR
// elsewhere stays in the line: S\ru is one site name, so the lines after it each fill the field
// before their usual one, and x becomes the web root. Windows-1252 text comes back as UTF-8, E9 as
// C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramSettingsRead,
    testing::Values(
        ReadCase{"Missing", "<missing>", settingsOf("", "", "", "")},
        ReadCase{"Empty", "", settingsOf("", "", "", "")},
        ReadCase{"ThreeLines", crlfLines({"Site", "bbs.example.org", "sysop@example.org"}),
                 settingsOf("Site", "bbs.example.org", "sysop@example.org", "")},
        ReadCase{"FiveLines", crlfLines({"Site", "url", "mail", "C:\\www\\", "firefox"}),
                 settingsOf("Site", "url", "mail", "C:\\www\\", "firefox")},
        ReadCase{"EmptyFifthLineClearsBrowser", crlfLines({"S", "u", "m", "w", ""}),
                 settingsOf("S", "u", "m", "w", "")},
        ReadCase{"SevenLinesIgnoreTheRest", crlfLines({"S", "u", "m", "w", "b", "six", "seven"}),
                 settingsOf("S", "u", "m", "w", "b")},
        ReadCase{"LastLineWithoutEnd", "S\r\nu\r\nm\r\nw\r\nb",
                 settingsOf("S", "u", "m", "w", "b")},
        ReadCase{"LineFeedsFromAUnixEditor", "S\nu\nm\nw\nb\n",
                 settingsOf("S", "u", "m", "w", "b")},
        ReadCase{"Windows1252Line", "Caf\xe9 BBS\r\n", settingsOf("Caf\xc3\xa9 BBS", "", "", "")},
        // An editor that doubled the CR: the web root is still line 4.
        ReadCase{"DoubledCarriageReturns", "S\r\r\nu\r\r\nm\r\r\n/srv/www\r\r\nb\r\r\n",
                 settingsOf("S", "u", "m", "/srv/www", "b")},
        ReadCase{"CarriageReturnAloneIsPartOfTheLine", "S\ru\r\nm\r\nw\r\nx\r\nb\r\n",
                 settingsOf("S\ru", "m", "w", "x", "b")}),
    test::CaseName());

TEST(ProgramSettings, OutputFolderEndsWithOneBackslash) {
    // Only a backslash counts as the end: /srv/www/ still gets one, and an empty folder becomes a
    // single backslash.
    EXPECT_EQ(outputFolder("C:\\web"), "C:\\web\\");
    EXPECT_EQ(outputFolder("C:\\web\\"), "C:\\web\\");
    EXPECT_EQ(outputFolder(""), "\\");
    EXPECT_EQ(outputFolder("/srv/www/"), "/srv/www/\\");
}

TEST(ProgramSettings, WriteAppliesWebRootRuleAndWritesFiveCrLfLines) {
    TempFolder folder;
    // Two lines more than the settings have, to show that the write replaces the whole file and
    // does not keep the sixth and seventh.
    folder.write("pcfg.dat", crlfLines({"old", "old", "old", "old", "old", "six", "seven"}));
    ProgramSettings settings = settingsOf("Caf\xc3\xa9", "url", "mail", "D:\\www", "firefox");
    ASSERT_TRUE(writeProgramSettings(folder / "pcfg.dat", settings).isOk());
    // The write changes the caller's settings too, which is why they equal what is read back
    // below.
    EXPECT_EQ(settings.webRoot, "D:\\www\\");
    EXPECT_EQ(folder.read("pcfg.dat"),
              crlfLines({"Caf\xc3\xa9", "url", "mail", "D:\\www\\", "firefox"}));
    EXPECT_EQ(readProgramSettings(folder / "pcfg.dat"), settings);
}

TEST(ProgramSettings, WriteOfEmptyValues) {
    TempFolder folder;
    ProgramSettings settings = settingsOf("", "", "", "", "");
    ASSERT_TRUE(writeProgramSettings(folder / "pcfg.dat", settings).isOk());
    // Five line ends, with the lone backslash of an empty web root on the fourth line.
    EXPECT_EQ(folder.read("pcfg.dat"), "\r\n\r\n\r\n\\\r\n\r\n");
}

TEST(ProgramSettings, FailedWriteKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    std::string old = crlfLines({"old", "u", "m", "w\\", "b"});
    folder.write("pcfg.dat", old);
    ProgramSettings settings = settingsOf("new", "u", "m", "w", "b");

    // Every other part of the write may work; only appending fails, as on a full disk.
    test::FaultyFileSystem fullDisk(test::FaultyFileSystem::Fault::AppendFails);
    Status status = writeProgramSettings(folder / "pcfg.dat", settings, fullDisk);
    EXPECT_FALSE(status.isOk());
    EXPECT_EQ(status.reason(), "No space left on device");
    EXPECT_EQ(folder.read("pcfg.dat"), old);
    // No half-written file may stay behind beside the old one.
    EXPECT_EQ(folder.listing(), "pcfg.dat");

    // A folder that cannot exist, even for root: it would lie under a regular file.
    Status blocked = writeProgramSettings(folder / "pcfg.dat" / "pcfg.dat", settings);
    EXPECT_FALSE(blocked.isOk());
    EXPECT_EQ(blocked.reason(), "Not a directory");
}

TEST(ProgramSettings, PresentNeedsFourLines) {
    TempFolder folder;
    EXPECT_FALSE(programSettingsPresent(folder / "pcfg.dat"));
    folder.write("pcfg.dat", crlfLines({"a", "b", "c"}));
    EXPECT_FALSE(programSettingsPresent(folder / "pcfg.dat"));
    // The fourth line counts without a line end, and even when it holds only the backslash that an
    // empty web root is stored as.
    folder.write("pcfg.dat", "a\r\nb\r\nc\r\n\\");
    EXPECT_TRUE(programSettingsPresent(folder / "pcfg.dat"));
}

}  // namespace
}  // namespace kolvane
