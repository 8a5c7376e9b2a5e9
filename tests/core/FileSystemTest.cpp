#include "core/base/FileSystem.h"

#include <gtest/gtest.h>

#include "tests/core/TestFiles.h"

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
    EXPECT_EQ(folder.listing(), "page.html");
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
    for (const Case& c : {Case{folder / "missing" / "page.html", "No such file or directory"},
                          Case{folder / "file" / "page.html", "Not a directory"},
                          Case{folder / std::string(300, 'x'), "File name too long"},
                          Case{folder.path() / "", "no file name"}}) {
        Status status = FileSystem::system().createReplacing(c.target, Durability::Flushed, file);
        EXPECT_FALSE(status.isOk()) << c.target;
        EXPECT_EQ(status.reason(), c.reason) << c.target;
        EXPECT_EQ(file, nullptr);
    }
}

TEST(FileSystem, CommitOverAFolderFailsAndRemovesTheTemporaryFile) {
    TempFolder folder;
    folder.write("page.html/inside", "x");
    std::unique_ptr<WritableFile> file;
    ASSERT_TRUE(FileSystem::system()
                    .createReplacing(folder / "page.html", Durability::Flushed, file)
                    .isOk());
    ASSERT_TRUE(file->append("text").isOk());
    Status status = file->commit();
    EXPECT_FALSE(status.isOk());
    EXPECT_EQ(folder.listing(), "page.html");
}

}  // namespace
}  // namespace kolvane
