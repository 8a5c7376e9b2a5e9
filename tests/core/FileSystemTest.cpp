#include "core/base/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DeferredRemoval.h"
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
    awaitDeferredRemovals();
    EXPECT_EQ(folder.listing(), "page.html");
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
            awaitDeferredRemovals();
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

// The hidden files of `folder`: old pages kept for reuse.
std::vector<std::filesystem::path> hiddenFiles(const TempFolder& folder) {
    std::vector<std::filesystem::path> hidden;
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        if (item.path().filename().string().starts_with('.')) {
            hidden.push_back(item.path());
        }
    }
    return hidden;
}

mode_t processUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TEST(FileSystem, ANewPageIsWrittenOverAnOldOneOfItsFolderOnlyWhereThatIsSafe) {
    const std::string longText(100000, 'a');
    struct Case {
        const char* name;
        std::string text;  // of the second page
        // Done to the kept old page before the second page is written.
        void (*change)(const std::filesystem::path& kept);
        bool reused;
    };
    const Case cases[] = {
        {"shorter text over a longer old page", "short", nullptr, true},
        {"longer text", longText + longText, nullptr, true},
        {"an old page of other permissions", "text",
         [](const std::filesystem::path& kept) { ASSERT_EQ(::chmod(kept.c_str(), 0600), 0); },
         true},
        // Writing over it would change the other name's text.
        {"an old page linked elsewhere too", "text",
         [](const std::filesystem::path& kept) {
             std::filesystem::create_hard_link(kept, kept.parent_path() / "elsewhere");
         },
         false},
        // Moved aside rather than removed, so that no new file gets its inode number.
        {"an old page replaced by a link", "text",
         [](const std::filesystem::path& kept) {
             std::filesystem::rename(kept, kept.parent_path() / "aside");
             std::filesystem::create_symlink(kept.parent_path() / "first.html", kept);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("first.html", longText);
        folder.write("second.html", "old second");
        ASSERT_TRUE(writeInPieces(folder / "first.html", "new first", 4).isOk());
        const std::vector<std::filesystem::path> kept = hiddenFiles(folder);
        ASSERT_EQ(kept.size(), 1u);
        const ino_t keptInode = fileInfo(kept[0]).st_ino;
        if (c.change != nullptr) {
            c.change(kept[0]);
        }

        ASSERT_TRUE(writeInPieces(folder / "second.html", c.text, 3).isOk());
        const struct stat second = fileInfo(folder / "second.html");
        EXPECT_EQ(second.st_ino == keptInode, c.reused);
        EXPECT_EQ(folder.read("second.html"), c.text);
        EXPECT_EQ(folder.read("first.html"), "new first");
        // As a new file is made.
        EXPECT_EQ(second.st_mode & 07777, 0666 & ~processUmask());
        awaitDeferredRemovals();
        EXPECT_TRUE(hiddenFiles(folder).empty());
        if (std::filesystem::exists(folder / "elsewhere")) {
            EXPECT_EQ(folder.read("elsewhere"), longText);
        }
    }
}

TEST(FileSystem, AnUnchangedPageLeavesTheOldPageItWasWrittenOverForTheNext) {
    TempFolder folder;
    folder.write("first.html", "old first");
    folder.write("same.html", "same");
    folder.write("third.html", "old third");
    ASSERT_TRUE(writeInPieces(folder / "first.html", "new first", 4).isOk());
    const ino_t keptInode = fileInfo(hiddenFiles(folder).at(0)).st_ino;
    const ino_t sameInode = fileInfo(folder / "same.html").st_ino;

    ASSERT_TRUE(writeInPieces(folder / "same.html", "same", 2).isOk());
    ASSERT_TRUE(writeInPieces(folder / "third.html", "new third", 4).isOk());
    EXPECT_EQ(fileInfo(folder / "same.html").st_ino, sameInode);
    EXPECT_EQ(fileInfo(folder / "third.html").st_ino, keptInode);
    EXPECT_EQ(folder.read("third.html"), "new third");
    awaitDeferredRemovals();
    EXPECT_EQ(folder.listing(), "first.html same.html third.html");
}

TEST(FileSystem, BytesWrittenBackLandInTheNewTextWhateverTheOldFileHolds) {
    struct Case {
        const char* name;
        std::optional<std::string> oldText;
    };
    // The blanks are filled in after the rest; an old file that equals the text with
    // the blanks must not keep the new file from taking them.
    const Case cases[] = {
        {"no old file", std::nullopt},
        {"old file equal to the text before it is filled in", "head     tail"},
        {"old file equal to the filled-in text", "head 1234tail"},
        {"old file differing before the blanks", "HEAD     tail"},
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
        ASSERT_TRUE(file->append("head     ").isOk());
        ASSERT_TRUE(file->append("tail").isOk());
        ASSERT_TRUE(file->writeAt(5, "1234").isOk());
        ASSERT_TRUE(file->commit().isOk());
        awaitDeferredRemovals();
        EXPECT_EQ(folder.read("page.html"), "head 1234tail");
    }
}

TEST(FileSystem, ATargetThatIsNoRegularFileIsReplacedByThePage) {
    TempFolder folder;
    folder.write("real.html", "text");
    std::filesystem::create_symlink(folder / "real.html", folder / "page.html");
    ASSERT_TRUE(writeInPieces(folder / "page.html", "text", 4).isOk());
    awaitDeferredRemovals();
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "page.html"));
    EXPECT_EQ(folder.read("page.html"), "text");
    EXPECT_EQ(folder.listing(), "page.html real.html");
}

TEST(FileSystem, TemporaryFilesOfEndedProcessesAreRemovedForTheNamedTargetsOnly) {
    TempFolder folder;
    const std::string dead = std::to_string(test::endedProcessId());
    const std::string alive = std::to_string(::getppid());
    folder.write("page.html", "page");
    folder.write(".page.html." + dead + ".17", "left by a killed run");
    folder.write(".page.html." + alive + ".17", "written by a running process");
    folder.write(".other.html." + dead + ".17", "not a target of this run");
    folder.write(".page.html." + dead + ".x", "not a temporary name");
    std::filesystem::create_directories(folder / (".page.html." + dead + ".18"));

    removeLeftoverTemporaries(folder.path(), {"page.html"});
    // The listing is sorted, and how the two process ids sort varies from run to run.
    std::vector<std::string> kept{".other.html." + dead + ".17", ".page.html." + alive + ".17",
                                  ".page.html." + dead + ".18", ".page.html." + dead + ".x",
                                  "page.html"};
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
