// Folders that cannot be written or do not exist, and list files that cannot be
// opened or read. As root, permission bits stop nothing, so the folders are made
// unusable by what stops root too: a path under a regular file, a missing folder, a
// name too long for the system, a read-only mount (where the system allows one).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "core/settings/AreaBase.h"
#include "core/settings/ProgramSettings.h"
#include "tests/fault/BatchRun.h"
#include "tests/fault/FaultBoard.h"
#include "tests/fault/ScopedMount.h"
#include "tests/fuzz/AreaPageCheck.h"
#include "tests/support/NamedCases.h"

namespace kolvane::test {
namespace {

using test::PrintTo;

std::vector<BoardArea> threeAreas() {
    return {
        {"Games", "N", "DOOM.ZIP     Doom shareware\r\nKEEN.ZIP     Commander Keen\r\n"},
        {"Utilities", "E", extendedList(5)},
        {"Demos", "L", "SECOND.ZIP      1832960 22-Jul-93  Second Reality\r\n"},
    };
}

// A folder that cannot be written, made under `base`. Sets `mount` where the case
// needs one, `why` when it cannot have it.
struct UnusableFolder {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& base,
                                        std::unique_ptr<ScopedMount>& mount, std::string& why)>
        make;
    int errnoValue;
};

std::filesystem::path underARegularFile(const std::filesystem::path& base,
                                        std::unique_ptr<ScopedMount>&, std::string&) {
    std::filesystem::create_directories(base);
    std::ofstream(base / "plain") << "a file, not a folder\n";
    return base / "plain" / "site";
}

std::filesystem::path missing(const std::filesystem::path& base, std::unique_ptr<ScopedMount>&,
                              std::string&) {
    return base / "missing" / "site";
}

std::filesystem::path pathTooLong(const std::filesystem::path& base, std::unique_ptr<ScopedMount>&,
                                  std::string&) {
    std::filesystem::path path = base;
    for (int k = 0; k < 45; ++k) {
        path /= std::string(100, 'd');
    }
    return path;
}

std::filesystem::path nameTooLong(const std::filesystem::path& base, std::unique_ptr<ScopedMount>&,
                                  std::string&) {
    // The folder above it exists: a missing one would be reported first.
    std::filesystem::create_directories(base);
    return base / std::string(300, 'n');
}

std::filesystem::path readOnlyMount(const std::filesystem::path& base,
                                    std::unique_ptr<ScopedMount>& mount, std::string& why) {
    const std::filesystem::path folder = base / "read-only";
    std::filesystem::create_directories(folder);
    mount = ScopedMount::readOnly(folder, why);
    return folder;
}

const UnusableFolder UnusableFolders[] = {
    {"UnderARegularFile", underARegularFile, ENOTDIR}, {"Missing", missing, ENOENT},
    {"PathTooLong", pathTooLong, ENAMETOOLONG},        {"NameTooLong", nameTooLong, ENAMETOOLONG},
    {"ReadOnlyMount", readOnlyMount, EROFS},
};

class UnusableWebRoot : public testing::TestWithParam<UnusableFolder> {};

TEST_P(UnusableWebRoot, EveryPageIsNamedWithTheReasonAndTheCommandExitsOne) {
    FaultBoard board(threeAreas());
    std::unique_ptr<ScopedMount> mount;
    std::string why;
    const std::filesystem::path webRoot = GetParam().make(board.folder() / "web", mount, why);
    if (!why.empty()) {
        GTEST_SKIP() << why;
    }
    board.setWebRoot(webRoot.string());

    const BatchRun run = runBatch(board.appFolder());

    EXPECT_EQ(run.exitCode, 1);
    for (const char* page : {"001.html", "002.html", "003.html", "idxfilebase.html"}) {
        const std::string line = "kolvane-gen: " + (webRoot / page).string() + ": " +
                                 std::strerror(GetParam().errnoValue) + "\n";
        EXPECT_NE(run.err.find(line), std::string::npos) << page << "\n" << run.err;
    }
    EXPECT_EQ(run.out, "0 area pages written, 4 pages could not be written\n");
    std::error_code error;
    if (std::filesystem::is_directory(webRoot, error)) {
        EXPECT_TRUE(folderNames(webRoot).empty()) << "something was written";
    }
}

// A web root whose folder is missing too ends the run before any page: see the
// batch command's tests.
std::vector<UnusableFolder> unusableWebRoots() {
    std::vector<UnusableFolder> folders;
    for (const UnusableFolder& folder : UnusableFolders) {
        if (std::string_view(folder.name) != "Missing") {
            folders.push_back(folder);
        }
    }
    return folders;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableWebRoot, testing::ValuesIn(unusableWebRoots()),
                         test::CaseName());

class UnusableAppFolder : public testing::TestWithParam<UnusableFolder> {};

TEST_P(UnusableAppFolder, SettingsSavesFailWithTheReasonAndChangeNothing) {
    TempFolder base;
    std::unique_ptr<ScopedMount> mount;
    std::string why;
    const std::filesystem::path folder = GetParam().make(base.path(), mount, why);
    if (!why.empty()) {
        GTEST_SKIP() << why;
    }
    std::error_code error;
    const bool existed = std::filesystem::is_directory(folder, error);

    ProgramSettings settings;
    AreaBase areaBase;
    areaBase.entries.push_back({AreaRecord{"Games", "games.bbs", "N", "/games/", ""}, 1});
    const Status settingsSaved = writeProgramSettings(folder / ProgramSettingsFileName, settings);
    const Status areaBaseSaved = areaBase.save(folder / AreaBaseFileName);

    for (const Status* saved : {&settingsSaved, &areaBaseSaved}) {
        ASSERT_FALSE(saved->isOk());
        EXPECT_EQ(saved->reason(), std::strerror(GetParam().errnoValue)) << saved->message();
    }
    EXPECT_EQ(settingsSaved.what(), (folder / ProgramSettingsFileName).string());
    EXPECT_EQ(areaBaseSaved.what(), (folder / AreaBaseFileName).string());
    if (existed) {
        EXPECT_TRUE(folderNames(folder).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableAppFolder, testing::ValuesIn(UnusableFolders),
                         test::CaseName());

// A list path of area 2 that cannot be opened, or whose reading fails.
struct UnreadableList {
    const char* name;
    std::function<std::string(const FaultBoard&)> listPath;
    bool opens;  // the head is written only for a list that opens
};

std::string aFolder(const FaultBoard& board) {
    return (board.appFolder() / "lists").string();
}

std::string aMissingFile(const FaultBoard& board) {
    return (board.appFolder() / "lists" / "gone.bbs").string();
}

std::string aNameTooLong(const FaultBoard& board) {
    return (board.appFolder() / std::string(300, 'n')).string();
}

// A socket cannot be opened as a file, not even by root.
std::string aSocket(const FaultBoard& board) {
    const std::filesystem::path path = board.appFolder() / "list.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "cannot make a socket at " << path;
    }
    ::close(fd);
    return path.string();
}

// Opens, but every read fails (EIO): the unmapped first page of this process.
std::string readsFail(const FaultBoard&) {
    return "/proc/self/mem";
}

// A FIFO that nobody writes to: opening it for reading would wait for a writer.
std::string aFifo(const FaultBoard& board) {
    const std::filesystem::path path = board.appFolder() / "list.fifo";
    if (::mkfifo(path.c_str(), 0644) != 0) {
        ADD_FAILURE() << "cannot make a FIFO at " << path;
    }
    return path.string();
}

// Devices name no list; /dev/zero would be one endless line.
std::string endlessDevice(const FaultBoard&) {
    return "/dev/zero";
}

std::string emptyDevice(const FaultBoard&) {
    return "/dev/null";
}

class UnreadableListFile : public testing::TestWithParam<UnreadableList> {};

TEST_P(UnreadableListFile, ItsPageHoldsNoEntriesAndTheOtherAreasAreWritten) {
    FaultBoard board(threeAreas());
    board.setListPath(2, GetParam().listPath(board));

    const BatchRun run = runBatch(board.appFolder());

    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string site = board.site().string();
    EXPECT_EQ(run.out, "001 Games: 2 entries, " + site + "/001.html\n" +
                           "002 Utilities: 0 entries, " + site + "/002.html\n" +
                           "003 Demos: 1 entry, " + site + "/003.html\n" +
                           "3 area pages written, index page " + site + "/idxfilebase.html\n");
    fuzz::AreaPageShape shape;
    shape.areaName = "Utilities";
    shape.virtualPath = "/files/002/";
    shape.details = true;
    shape.withHead = GetParam().opens;
    fuzz::AreaPageFacts facts;
    EXPECT_EQ(fuzz::checkAreaPage(readFile(board.page("002.html")), shape, facts), "");
    EXPECT_EQ(facts.footCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableListFile,
                         testing::Values(UnreadableList{"Folder", aFolder, false},
                                         UnreadableList{"Missing", aMissingFile, false},
                                         UnreadableList{"NameTooLong", aNameTooLong, false},
                                         UnreadableList{"Socket", aSocket, false},
                                         UnreadableList{"ReadsFail", readsFail, true},
                                         UnreadableList{"FifoWithoutWriter", aFifo, true},
                                         UnreadableList{"EndlessDevice", endlessDevice, false},
                                         UnreadableList{"EmptyDevice", emptyDevice, false}),
                         test::CaseName());

}  // namespace
}  // namespace kolvane::test
