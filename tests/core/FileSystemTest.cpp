#include "core/base/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/base/TemporaryName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::TempFolder;

TEST(FileSystem, TargetIsReplacedOnlyOnCommit) {
    TempFolder folder;
    folder.write("page.html", "old");
    std::unique_ptr<WritableFile> file;
    ASSERT_TRUE(FileSystem::system()
                    .createReplacing(folder / "page.html", Durability::Flushed, file)
                    .isOk());
    ASSERT_TRUE(file->append("new ").isOk());
    ASSERT_TRUE(file->append("page").isOk());
    EXPECT_EQ(folder.read("page.html"), "old");
    // Until the commit the new file has no name, so a killed run leaves nothing behind.
    EXPECT_EQ(folder.listing(), "page.html");
    ASSERT_TRUE(file->commit().isOk());
    EXPECT_EQ(folder.read("page.html"), "new page");
    // The old page goes on another thread, and is gone once its removal is awaited.
    FileSystem::system().finish();
    EXPECT_EQ(folder.listing(), "page.html");
}

// A page where there was none takes the name at once; one that appeared meanwhile (a
// hand's copy, another program) is replaced all the same, by exchange.
TEST(FileSystem, ATargetMadeWhileTheFileIsWrittenIsReplacedByIt) {
    for (const bool appears : {false, true}) {
        SCOPED_TRACE(appears ? "a target made meanwhile" : "no target");
        TempFolder folder;
        std::unique_ptr<WritableFile> file;
        ASSERT_TRUE(FileSystem::system()
                        .createReplacing(folder / "page.html", Durability::Flushed, file)
                        .isOk());
        ASSERT_TRUE(file->append("new page").isOk());
        if (appears) {
            folder.write("page.html", "made meanwhile");
        }
        ASSERT_TRUE(file->commit().isOk());
        FileSystem::system().finish();
        EXPECT_EQ(folder.read("page.html"), "new page");
        EXPECT_EQ(folder.listing(), "page.html");
    }
}

struct stat fileInfo(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Writes `text` over `target` in pieces of `piece` bytes, appended one at a time or
// `group` pieces in one call.
Status writeInPieces(const std::filesystem::path& target, const std::string& text, size_t piece,
                     size_t group = 1) {
    std::unique_ptr<WritableFile> file;
    Status status = FileSystem::system().createReplacing(target, Durability::Flushed, file);
    std::vector<std::string_view> pieces;
    for (size_t at = 0; status.isOk() && at < text.size(); at += piece) {
        pieces.push_back(std::string_view(text).substr(at, piece));
        if (pieces.size() == group || at + piece >= text.size()) {
            status = group == 1 ? file->append(pieces.front()) : file->appendPieces(pieces);
            pieces.clear();
        }
    }
    return status.isOk() ? file->commit() : status;
}

TEST(FileSystem, AnEqualTextLeavesTheOldFileUntouchedAndAnyOtherReplacesItWhole) {
    const std::string large(200000, 'x');
    std::string largeChanged = large;
    largeChanged.back() = 'y';
    struct Case {
        const char* name;
        std::string oldText;
        std::string newText;
        size_t piece;
    };
    const Case cases[] = {
        {"equal", "abc\r\n", "abc\r\n", 2},
        {"both empty", "", "", 1},
        {"equal and large, in uneven pieces", large, large, 70001},
        {"new one shorter", "abcdef", "abc", 2},
        {"new one longer", "abc", "abcdef", 2},
        {"differs in the middle", "abcdef", "abXdef", 1},
        {"old one empty", "", "abc", 3},
        {"new one empty", "abc", "", 1},
        {"differs in the last byte of a large text", large, largeChanged, 70001},
        {"differs in the first byte of a large text", large, "y" + large.substr(1), 65536},
        {"many small pieces", "", large.substr(0, 5000), 1},
    };
    for (const Case& c : cases) {
        // Pieces appended in one call are written as those appended one by one.
        for (const size_t group : {1, 3, 100}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(group) + " at once");
            TempFolder folder;
            folder.write("page.html", c.oldText);
            // An old time, so that a rewritten file would show a new one.
            const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "page.html").c_str(), past, 0), 0);
            const struct stat before = fileInfo(folder / "page.html");

            ASSERT_TRUE(writeInPieces(folder / "page.html", c.newText, c.piece, group).isOk());
            FileSystem::system().finish();
            const struct stat after = fileInfo(folder / "page.html");
            EXPECT_EQ(folder.read("page.html"), c.newText);
            EXPECT_EQ(folder.listing(), "page.html");
            if (c.oldText == c.newText) {
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            } else {
                EXPECT_NE(after.st_ino, before.st_ino);
                EXPECT_NE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            }
        }
    }
}

// The whole file open on `fd`, read from its start.
std::string readWhole(int fd) {
    std::string text;
    char piece[4096];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, piece, sizeof piece, at);
        if (got <= 0) {
            EXPECT_EQ(got, 0) << "read failed";
            return text;
        }
        text.append(piece, static_cast<size_t>(got));
        at += got;
    }
}

// A reader (a web server sending a page) that opened the old files before they were
// replaced gets every byte of their old texts, whatever is written after them.
TEST(FileSystem, AFileOnceUnderATargetsNameIsNeverWrittenAgain) {
    const std::string longText(100000, 'a');
    struct Case {
        const char* name;
        Durability durability;
        std::vector<std::string> oldTexts;  // of page0.html, page1.html, ...
        std::vector<std::string> newTexts;
    };
    const Case cases[] = {
        {"shorter pages over longer ones",
         Durability::Flushed,
         {longText, longText + "b", longText + "c"},
         {"new 0", "new 1", "new 2"}},
        {"longer pages over shorter ones",
         Durability::Flushed,
         {"old 0", "old 1", "old 2"},
         {longText, longText + "b", longText + "c"}},
        // An equal page keeps its file; the pages after it still get files of their own.
        {"an unchanged page between two",
         Durability::Flushed,
         {"old 0", "same", "old 2"},
         {"new 0", "same", "new 2"}},
        {"synced", Durability::Synced, {longText, "old 1"}, {"new 0", "new 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::vector<int> readers;
        for (size_t i = 0; i < c.oldTexts.size(); ++i) {
            const std::filesystem::path page =
                folder.write("page" + std::to_string(i) + ".html", c.oldTexts[i]);
            readers.push_back(::open(page.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_GE(readers.back(), 0);
        }
        for (size_t i = 0; i < c.newTexts.size(); ++i) {
            std::unique_ptr<WritableFile> file;
            ASSERT_TRUE(FileSystem::system()
                            .createReplacing(folder / ("page" + std::to_string(i) + ".html"),
                                             c.durability, file)
                            .isOk());
            ASSERT_TRUE(file->append(c.newTexts[i]).isOk());
            ASSERT_TRUE(file->commit().isOk());
        }
        FileSystem::system().finish();
        for (size_t i = 0; i < readers.size(); ++i) {
            const std::string held = readWhole(readers[i]);
            EXPECT_TRUE(held == c.oldTexts[i])
                << "old page" << i << ": " << held.size() << " bytes held, starting \""
                << held.substr(0, 8) << "\"; " << c.oldTexts[i].size() << " old";
            EXPECT_EQ(folder.read("page" + std::to_string(i) + ".html"), c.newTexts[i]);
            ::close(readers[i]);
        }
        // The old files are gone from the folder all the same.
        EXPECT_EQ(folder.listing(), c.oldTexts.size() == 2 ? "page0.html page1.html"
                                                           : "page0.html page1.html page2.html");
    }
}

// The room a file sets aside for the size it expects holds no text and is given back:
// the page has its own bytes and no more blocks than they take, whether it comes out
// shorter or longer than expected, and whether or not it replaces an old page.
TEST(FileSystem, RoomSetAsideForTheExpectedSizeIsGivenBack) {
    const std::string text(5000, 'p');
    struct Case {
        const char* name;
        std::optional<std::string> oldText;
        unsigned long long expected;
        size_t piece;
    };
    const Case cases[] = {
        {"far shorter than expected", std::nullopt, 4 << 20, 1000},
        {"longer than expected", std::nullopt, 100, 1000},
        {"in one piece", std::nullopt, 1 << 20, text.size()},
        {"over an old page that differs", std::string(300000, 'o'), 1 << 20, 1000},
        {"over an old page that differs at the end", text.substr(0, 4999) + "x", 1 << 20, 1000},
        {"over an equal old page", text, 1 << 20, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.oldText) {
            folder.write("page.html", *c.oldText);
        }
        std::unique_ptr<WritableFile> file;
        ASSERT_TRUE(FileSystem::system()
                        .createReplacing(folder / "page.html", Durability::Flushed, file)
                        .isOk());
        file->expectSize(c.expected);
        for (size_t at = 0; at < text.size(); at += c.piece) {
            ASSERT_TRUE(file->append(std::string_view(text).substr(at, c.piece)).isOk());
        }
        ASSERT_TRUE(file->commit().isOk());
        FileSystem::system().finish();
        EXPECT_EQ(folder.read("page.html"), text);
        const struct stat info = fileInfo(folder / "page.html");
        EXPECT_EQ(info.st_size, static_cast<off_t>(text.size()));
        EXPECT_LE(static_cast<long long>(info.st_blocks) * 512, 64 * 1024);
    }
}

TEST(FileSystem, ATargetThatIsNoRegularFileIsReplacedByThePage) {
    TempFolder folder;
    folder.write("real.html", "text");
    std::filesystem::create_symlink(folder / "real.html", folder / "page.html");
    ASSERT_TRUE(writeInPieces(folder / "page.html", "text", 4).isOk());
    FileSystem::system().finish();
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "page.html"));
    EXPECT_EQ(folder.read("page.html"), "text");
    EXPECT_EQ(folder.listing(), "page.html real.html");
}

TEST(FileSystem, TemporaryFilesOfEndedProcessesOfThisUserAreRemovedForTheNamedTargetsOnly) {
    TempFolder folder;
    const std::string dead = std::to_string(test::endedProcessId());
    const std::string alive = std::to_string(::getppid());
    folder.write("page.html", "page");
    folder.write(".page.html." + dead + ".17", "left by a killed run");
    folder.write(".page.html." + alive + ".17", "written by a running process");
    folder.write(".other.html." + dead + ".17", "not a target of this run");
    folder.write(".page.html." + dead + ".x", "not a temporary name");
    std::filesystem::create_directories(folder / (".page.html." + dead + ".18"));
    // Made before this process wrote anything: an ended process's of the same number,
    // as where every run starts as the same process.
    folder.write(".page.html." + std::to_string(::getpid()) + ".19", "left under our number");
    const std::filesystem::path otherUser = folder.write(".page.html." + dead + ".20", "theirs");
    ASSERT_EQ(::chown(otherUser.c_str(), ::geteuid() + 4242, ::getegid()), 0);

    removeLeftoverTemporaries(folder.path(), {"page.html"});
    // The listing is sorted, and how the two process ids sort varies from run to run.
    std::vector<std::string> kept{".other.html." + dead + ".17", ".page.html." + alive + ".17",
                                  ".page.html." + dead + ".18",  ".page.html." + dead + ".20",
                                  ".page.html." + dead + ".x",   "page.html"};
    std::sort(kept.begin(), kept.end());
    std::string expected;
    for (const std::string& name : kept) {
        expected += (expected.empty() ? "" : " ") + name;
    }
    EXPECT_EQ(folder.listing(), expected);
}

TEST(FileSystem, UncommittedFileLeavesNothingBehind) {
    TempFolder folder;
    folder.write("page.html", "old");
    {
        std::unique_ptr<WritableFile> file;
        ASSERT_TRUE(FileSystem::system()
                        .createReplacing(folder / "page.html", Durability::Synced, file)
                        .isOk());
        ASSERT_TRUE(file->append("half a pa").isOk());
    }
    EXPECT_EQ(folder.read("page.html"), "old");
    EXPECT_EQ(folder.listing(), "page.html");
}

TEST(FileSystem, CreateFailuresCarryTheSystemsReason) {
    TempFolder folder;
    folder.write("file", "x");
    std::unique_ptr<WritableFile> file;
    struct Case {
        std::filesystem::path target;
        const char* reason;
    };
    for (const Case& c :
         {Case{folder / "missing" / "page.html", "No such file or directory"},
          Case{folder / "file" / "page.html", "Not a directory"},
          Case{folder / std::string(300, 'x'), "File name too long"},
          // A folder in the file's place: found before anything is written.
          Case{folder.path() / "", "Is a directory"}, Case{folder.path(), "Is a directory"},
          Case{folder / "missing" / "", "No such file or directory"},
          Case{folder / "file" / "", "Not a directory"}}) {
        Status status = FileSystem::system().createReplacing(c.target, Durability::Flushed, file);
        EXPECT_FALSE(status.isOk()) << c.target;
        EXPECT_EQ(status.reason(), c.reason) << c.target;
        EXPECT_EQ(file, nullptr);
    }
}

TEST(FileSystem, CommitOverAFolderFailsAndRemovesTheTemporaryFile) {
    TempFolder folder;
    std::unique_ptr<WritableFile> file;
    ASSERT_TRUE(FileSystem::system()
                    .createReplacing(folder / "page.html", Durability::Flushed, file)
                    .isOk());
    ASSERT_TRUE(file->append("text").isOk());
    // The folder comes after the file was created.
    folder.write("page.html/inside", "x");
    Status status = file->commit();
    EXPECT_FALSE(status.isOk());
    EXPECT_EQ(folder.listing(), "page.html");
}

}  // namespace
}  // namespace kolvane
