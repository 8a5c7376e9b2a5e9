// A disk that fills up while pages or settings files are written: the old files stay
// as they were, no temporary file is left, and the failure is reported with the
// system's reason, by the run and by the batch command's exit code.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "core/run/Messages.h"
#include "core/run/RunRecord.h"
#include "core/settings/AreaBase.h"
#include "core/settings/ProgramSettings.h"
#include "tests/fault/FaultBoard.h"
#include "tests/fault/RecordedRun.h"
#include "tests/fault/ScopedMount.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/NamedCases.h"

namespace kolvane::test {
namespace {

using test::PrintTo;
using Fault = FaultyFileSystem::Fault;

// The order matters: a run's failures are compared with this list one by one, the area pages first
// and the index page last.
const std::vector<std::string> SitePages = {"001.html", "002.html", "003.html", "idxfilebase.html"};

// One area for each of the layouts N, E and L. Area 2 is the one whose page the single-page faults
// mostly strike, so its list is long and the others are short.
std::vector<BoardArea> threeAreas() {
    return {
        {"Games", "N", "DOOM.ZIP     Doom shareware\r\nKEEN.ZIP     Commander Keen\r\n"},
        // Large enough for many appends of the page writer's buffer.
        {"Utilities", "E", extendedList(2000)},
        {"Demos", "L", "SECOND.ZIP      1832960 22-Jul-93  Second Reality\r\n"},
    };
}

std::map<std::string, std::string> sitePages(const FaultBoard& board) {
    std::map<std::string, std::string> pages;
    for (const std::string& name : SitePages) {
        pages[name] = readFile(board.page(name));
    }
    return pages;
}

// The options of the second run. The colour shows in the body tag, which tells a page written anew
// from one left by the first run with default options.
PageOptions blueOptions() {
    PageOptions options;
    options.backgroundColor = PageColor::Blue;
    return options;
}

// One way for the page writing to fail. The byte count matters to the append cases, which let that
// much through first; the create and commit cases leave it at 0.
struct DiskFault {
    const char* name;
    Fault fault;
    size_t bytesBeforeFault;
    const char* fileName;  // empty: every file
};

// The error each fault is expected to report. The tests compare reasons with the strerror text of
// this number, so a failed append has to read like a disk without space.
int faultErrno(Fault fault) {
    switch (fault) {
        case Fault::CreateFails:
            return EACCES;
        case Fault::AppendFails:
            return ENOSPC;
        case Fault::CommitFails:
            return EIO;
    }
    return 0;
}

class PagesOnAFullDisk : public testing::TestWithParam<DiskFault> {};

TEST_P(PagesOnAFullDisk, OldPagesStayAndTheRunNamesThem) {
    const DiskFault& param = GetParam();
    FaultBoard board(threeAreas());
    // The first run uses the real file system and must succeed, or there would be no old pages to
    // compare with.
    ASSERT_TRUE(runGeneration(board.appFolder(), PageOptions{}).outcome.allWritten());
    const auto oldPages = sitePages(board);
    const auto oldNames = folderNames(board.site());

    // Only the second run meets the fault. An empty file name strikes every file, any other just
    // the page of that name.
    FaultyFileSystem full(param.fault, param.bytesBeforeFault, param.fileName);
    const RecordedRun run = runGeneration(board.appFolder(), blueOptions(), full);

    std::vector<std::string> failedPaths;
    for (const std::string& name : SitePages) {
        const bool faulted = std::string(param.fileName).empty() || name == param.fileName;
        const std::string page = readFile(board.page(name));
        if (faulted) {
            EXPECT_EQ(page, oldPages.at(name)) << name << " changed";
            failedPaths.push_back(board.page(name).string());
        } else {
            // One failed page must not stop the run: the pages beside it have to appear in the new
            // colour.
            EXPECT_NE(page.find("<body bgcolor=\"BLUE\">"), std::string::npos)
                << name << " was not written anew";
        }
    }
    // Comparing the folder's names before and after finds any extra file, whatever it is called.
    EXPECT_EQ(folderNames(board.site()), oldNames) << "a temporary file was left";
    // The run's record for the next run is written last, where every file fails too.
    if (std::string(param.fileName).empty()) {
        failedPaths.push_back((board.appFolder() / RunRecordFileName).string());
    }

    // Stops here on a mismatch, since the loop below indexes the failures by the expected count.
    ASSERT_EQ(run.outcome.failures.size(), failedPaths.size());
    // The expected box is the heading followed by one line for each failure, the path, a colon and
    // the reason, in the order of the failures.
    std::string expectedBox = PagesFailedText;
    for (size_t k = 0; k < failedPaths.size(); ++k) {
        EXPECT_EQ(run.outcome.failures[k].what(), failedPaths[k]);
        EXPECT_EQ(run.outcome.failures[k].reason(), std::strerror(faultErrno(param.fault)));
        expectedBox += "\n" + failedPaths[k] + ": " + std::strerror(faultErrno(param.fault));
    }
    const std::vector<std::string> texts = run.record.boxTexts();
    // The failure text is looked for in the second box, so there must be at least two before
    // texts[1] is read.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], expectedBox);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), FilesReadyText), texts.end());
    // The preview is offered only for an index page that was written.
    const bool indexFailed =
        std::find(failedPaths.begin(), failedPaths.end(),
                  board.page("idxfilebase.html").string()) != failedPaths.end();
    // Checks both directions. When only 002.html fails, the last box must be the preview question;
    // when the index page fails, it must not be.
    EXPECT_EQ(texts.back() == PreviewQuestionText, !indexFailed);
}

// 300000 bytes fall well inside the page of 2000 entries at about a kilobyte each, so that case
// fails after many appends have gone through. With 10 bytes the index page fails almost at once,
// when the area pages are to be written already.
INSTANTIATE_TEST_SUITE_P(
    Cases, PagesOnAFullDisk,
    testing::Values(DiskFault{"AreaPageCannotBeCreated", Fault::CreateFails, 0, "002.html"},
                    DiskFault{"AreaPageFullAtOnce", Fault::AppendFails, 0, "002.html"},
                    DiskFault{"AreaPageFullMidway", Fault::AppendFails, 300000, "002.html"},
                    DiskFault{"AreaPageCommitFails", Fault::CommitFails, 0, "002.html"},
                    DiskFault{"IndexPageFull", Fault::AppendFails, 10, "idxfilebase.html"},
                    DiskFault{"IndexPageCommitFails", Fault::CommitFails, 0, "idxfilebase.html"},
                    DiskFault{"EveryPageFull", Fault::AppendFails, 100, ""}),
    test::CaseName());

// One way for the save of a settings file to fail, with the flag choosing which of the two files
// is saved.
struct SettingsFault {
    const char* name;
    Fault fault;
    size_t bytesBeforeFault;
    bool areaBase;  // gacfg.dat, else pcfg.dat
};

class SettingsOnAFullDisk : public testing::TestWithParam<SettingsFault> {};

// Loads the real file, changes it and saves it through the failing file system. The change
// matters: saving equal content would leave the bytes the same even if the old file had been
// overwritten.
TEST_P(SettingsOnAFullDisk, OldFileStaysAndTheSaveFailsWithTheReason) {
    const SettingsFault& param = GetParam();
    FaultBoard board(threeAreas());
    const std::string fileName = param.areaBase ? AreaBaseFileName : ProgramSettingsFileName;
    const std::filesystem::path file = board.appFolder() / fileName;
    const std::string oldBytes = readFile(file);
    const auto oldNames = folderNames(board.appFolder());

    FaultyFileSystem full(param.fault, param.bytesBeforeFault);
    Status saved = Status::ok();
    if (param.areaBase) {
        AreaBase base = AreaBase::load(file);
        base.entries.push_back({AreaRecord{"New area", "new.bbs", "N", "/new/", ""}, 4});
        saved = base.save(file, full);
    } else {
        ProgramSettings settings = readProgramSettings(file);
        settings.siteName = "Another name";
        saved = writeProgramSettings(file, settings, full);
    }

    ASSERT_FALSE(saved.isOk());
    EXPECT_EQ(saved.reason(), std::strerror(faultErrno(param.fault)));
    // The failure must name the file as well as the reason, so that a user can tell which of the
    // two was not saved.
    EXPECT_NE(saved.what().find(fileName), std::string::npos) << saved.what();
    EXPECT_EQ(readFile(file), oldBytes);
    EXPECT_EQ(folderNames(board.appFolder()), oldNames) << "a temporary file was left";
}

// The midway counts, 20 and 40 bytes, have to stay below the size of the file being saved;
// otherwise the fault would never strike and the save would succeed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsOnAFullDisk,
    testing::Values(SettingsFault{"ProgramSettingsCannotBeCreated", Fault::CreateFails, 0, false},
                    SettingsFault{"ProgramSettingsFullAtOnce", Fault::AppendFails, 0, false},
                    SettingsFault{"ProgramSettingsFullMidway", Fault::AppendFails, 20, false},
                    SettingsFault{"ProgramSettingsCommitFails", Fault::CommitFails, 0, false},
                    SettingsFault{"AreaBaseCannotBeCreated", Fault::CreateFails, 0, true},
                    SettingsFault{"AreaBaseFullAtOnce", Fault::AppendFails, 0, true},
                    SettingsFault{"AreaBaseFullMidway", Fault::AppendFails, 40, true},
                    SettingsFault{"AreaBaseCommitFails", Fault::CommitFails, 0, true}),
    test::CaseName());

// The built batch command on a real file system that runs out of room: a tmpfs where
// the system lets the test mount one, and a file-size limit, which needs no mount.
class BatchCommandOutOfRoom : public testing::Test {
protected:
    // Writes the site once with a short list in area 2, then gives area 2 a list
    // whose page does not fit and runs the batch command again in blue.
    void runOutOfRoom(const std::filesystem::path& webRoot, std::optional<rlim_t> fileSizeLimit,
                      const char* reason) {
        // The web root is stored as text with a closing backslash. The folder itself must exist by
        // now, because the board creates none.
        board_.setWebRoot(webRoot.string() + "\\");
        board_.setList(2, extendedList(3));
        // The first run has no limit and a list of three entries, so its pages fit and become the
        // old state.
        ASSERT_EQ(runToEnd(KOLVANE_GEN_PROGRAM, {"--app-folder", board_.appFolder().string()},
                           board_.folder() / "first"),
                  0);
        const std::string oldPage = readFile(webRoot / "002.html");
        const auto oldNames = folderNames(webRoot);
        // Exactly the three area pages and the index page, so the comparison of names below starts
        // from a folder without leftovers.
        ASSERT_EQ(oldNames.size(), 4u);

        // 3000 entries make a page of about three megabytes, more than the 1 MiB disk or the 256
        // KiB limit can take. The list itself lies in the app folder, outside the web root, and is
        // written by the test, which has no limit.
        board_.setList(2, extendedList(3000));
        ChildOptions limits;
        limits.fileSizeLimit = fileSizeLimit;
        // The output files go beside the web root, so the error text can still be written when the
        // web root's disk is full.
        ChildProcess child(KOLVANE_GEN_PROGRAM,
                           {"--app-folder", board_.appFolder().string(), "--color", "blue"},
                           board_.folder() / "second", limits);
        EXPECT_EQ(child.wait(), 1);
        const std::string failedLine =
            "kolvane-gen: " + (webRoot / "002.html").string() + ": " + reason + "\n";
        // Looks for the line anywhere in the error output, so other lines around it do no harm.
        EXPECT_NE(child.err().find(failedLine), std::string::npos) << child.err();
        EXPECT_EQ(readFile(webRoot / "002.html"), oldPage);
        EXPECT_EQ(folderNames(webRoot), oldNames) << "a temporary file was left";
        for (const char* name : {"001.html", "003.html", "idxfilebase.html"}) {
            EXPECT_NE(readFile(webRoot / name).find("bgcolor=\"BLUE\""), std::string::npos) << name;
        }
    }

    // gtest makes a new fixture for each test, so the web root and lists set in one do not reach
    // the other.
    FaultBoard board_{threeAreas()};
};

TEST_F(BatchCommandOutOfRoom, FullTmpfsExitsOneAndKeepsTheOldPage) {
    std::string why;
    // Where the system allows no mount the test is skipped with the reason given in why, as that
    // says nothing about the program.
    const auto disk = ScopedMount::tmpfs(board_.folder() / "disk", 1 << 20, why);
    if (!disk) {
        GTEST_SKIP() << why;
    }
    // No file-size limit here: the 1 MiB disk alone has to cause the failure.
    runOutOfRoom(board_.folder() / "disk", {}, std::strerror(ENOSPC));
}

TEST_F(BatchCommandOutOfRoom, FileSizeLimitExitsOneAndKeepsTheOldPage) {
    std::filesystem::create_directories(board_.folder() / "limited");
    // The limit is 262144 bytes for each file, not for all together, so the three small pages can
    // still be written while 002.html fails with EFBIG.
    runOutOfRoom(board_.folder() / "limited", 256 * 1024, std::strerror(EFBIG));
}

// Saves both files on a small real disk, fills it up, and tries to save changed versions. The old
// bytes must survive the failure, and the same objects must save once there is room.
TEST(SettingsOnAFullTmpfs, SavesFailWithNoSpaceAndLeaveTheOldFiles) {
    TempFolder folder;
    std::string why;
    const auto disk = ScopedMount::tmpfs(folder / "disk", 64 * 1024, why);
    if (!disk) {
        GTEST_SKIP() << why;
    }
    const std::filesystem::path appFolder = folder / "disk";
    ProgramSettings settings;
    settings.siteName = "Old name";
    ASSERT_TRUE(writeProgramSettings(appFolder / ProgramSettingsFileName, settings).isOk());
    AreaBase base;
    base.entries.push_back({AreaRecord{"Old area", "old.bbs", "N", "/old/", ""}, 1});
    ASSERT_TRUE(base.save(appFolder / AreaBaseFileName).isOk());
    const std::string oldSettings = readFile(appFolder / ProgramSettingsFileName);
    const std::string oldBase = readFile(appFolder / AreaBaseFileName);

    // Fill the disk to the last byte.
    {
        std::ofstream filler(appFolder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Each block is flushed so that a full disk shows at once: the failed flush marks the
        // stream bad and the next write ends the loop. The inner scope closes the file before the
        // folder is listed.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            filler.flush();
        }
    }
    // Taken after the filler was made, so its name is in both listings.
    const auto namesWhenFull = folderNames(appFolder);

    settings.siteName = "New name";
    const Status settingsSaved =
        writeProgramSettings(appFolder / ProgramSettingsFileName, settings);
    // The new entry stays in base even though the save fails, and the later save relies on that.
    base.entries.push_back({AreaRecord{"New area", "new.bbs", "E", "/new/", ""}, 2});
    const Status baseSaved = base.save(appFolder / AreaBaseFileName);

    // Both saves are tried before either is checked, so the first failure must not have made room
    // for the second.
    for (const Status* saved : {&settingsSaved, &baseSaved}) {
        ASSERT_FALSE(saved->isOk());
        EXPECT_EQ(saved->reason(), std::strerror(ENOSPC)) << saved->message();
    }
    EXPECT_EQ(readFile(appFolder / ProgramSettingsFileName), oldSettings);
    EXPECT_EQ(readFile(appFolder / AreaBaseFileName), oldBase);
    EXPECT_EQ(folderNames(appFolder), namesWhenFull) << "a temporary file was left";

    // With room again the same saves go through.
    std::filesystem::remove(appFolder / "filler");
    EXPECT_TRUE(writeProgramSettings(appFolder / ProgramSettingsFileName, settings).isOk());
    EXPECT_TRUE(base.save(appFolder / AreaBaseFileName).isOk());
    // The old entry and the one whose first save failed make two.
    EXPECT_EQ(AreaBase::load(appFolder / AreaBaseFileName).entries.size(), 2u);
}

}  // namespace
}  // namespace kolvane::test
