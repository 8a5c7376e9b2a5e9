// What a page's inputs take from a files folder with archive descriptions: each file as
// the system shows it, matched to its own file however many files the folder holds.
#include <gtest/gtest.h>

#include <string>

#include "core/run/PageInputs.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

class FilesFolderInputs : public testing::TestWithParam<int> {
protected:
    FilesFolderInputs() {
        area.list = folder / "area.bbs";
        area.filesFolder = folder / "files";
        area.reading.descriptions = DescriptionSource::Archive;
        run.frame = &frame;
        std::filesystem::create_directory(area.filesFolder);
        for (int i = 0; i < GetParam(); ++i) {
            // Sizes differ, so that a look taken of another file shows.
            folder.write("files/F" + std::to_string(i) + ".ZIP", std::string(i + 1, 'x'));
        }
    }

    std::optional<DigestValue> inputs(std::unique_ptr<SeenFolder>& seen) const {
        ListLook list;
        return areaInputsButList(area, run, seen, list);
    }

    test::TempFolder folder;
    PageFrame frame;
    RunInputs run;
    AreaWork area;
};

TEST_P(FilesFolderInputs, EachFileIsSeenAsItIsAndAChangeOfAnyChangesTheInputs) {
    std::unique_ptr<SeenFolder> seen;
    const std::optional<DigestValue> before = inputs(seen);
    ASSERT_TRUE(before && seen);
    ASSERT_EQ(seen->onDisk.size(), static_cast<size_t>(GetParam()));
    seen->files.forEach([&](const AreaFile& file) {
        const auto look = seen->onDisk.find(&file);
        ASSERT_NE(look, seen->onDisk.end()) << file.diskName;
        EXPECT_EQ(look->second, fileOnDisk(seen->files.pathOf(file))) << file.diskName;
    });
    // The first, a middle and the last file by name.
    for (const int changed : {0, GetParam() / 2, GetParam() - 1}) {
        const std::string name = "files/F" + std::to_string(changed) + ".ZIP";
        const std::string was = folder.read(name);
        folder.write(name, was + "y");
        std::unique_ptr<SeenFolder> again;
        EXPECT_NE(inputs(again), before) << name;
        folder.write(name, was);
    }
}

// One file, a folder looked at on one thread, one shared among several.
INSTANTIATE_TEST_SUITE_P(Sizes, FilesFolderInputs, testing::Values(1, 300, 2000));

}  // namespace
}  // namespace kolvane
