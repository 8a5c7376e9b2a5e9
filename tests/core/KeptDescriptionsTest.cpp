// Archive descriptions kept in the run's record: an archive shown as the last run
// read it is not opened again; one written anew, or read in the instant it changed,
// is.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/Digest.h"
#include "core/run/KeptDescriptions.h"
#include "core/run/RunRecord.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"

namespace kolvane {
namespace {

using test::TempFolder;

class KeptDescriptionsTest : public testing::Test {
protected:
    void writeArchive(const std::string& name, const std::string& text) {
        test::TestArchive archive(folder() / name, test::ArchiveKind::Zip);
        archive.add("FILE_ID.DIZ", text);
    }

    std::filesystem::path folder() const { return app / "files"; }

    KeptDescriptions::Reader counting() {
        return [this](const std::filesystem::path& file) {
            ++opened;
            return readArchiveDescription(file);
        };
    }

    // Through the record on disk, as the next run reads it.
    std::map<std::string, DescriptionRecord> throughRecord(
        std::map<std::string, DescriptionRecord> kept) {
        RunRecord record;
        record.descriptions = std::move(kept);
        const std::filesystem::path file = app / RunRecordFileName;
        EXPECT_TRUE(writeRunRecord(FileSystem::system(), file, app.path(), record).isOk());
        return readRunRecord(file, app.path()).descriptions;
    }

    TempFolder app;
    std::atomic<int> opened{0};
};

TEST_F(KeptDescriptionsTest, OnlyANewOrChangedArchiveIsOpened) {
    enum class Change { None, WrittenAnew, ReadAsItChanged };
    struct Case {
        const char* name;
        Change change;
        bool opened;
        const char* text;
    };
    const Case cases[] = {
        {"unchanged", Change::None, false, "Old text\r\n"},
        {"written anew", Change::WrittenAnew, true, "New text\r\n"},
        {"read in the instant it changed", Change::ReadAsItChanged, true, "Old text\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        writeArchive("OTHER.ZIP", "Other\r\n");
        writeArchive("GAME.ZIP", "Old text\r\n");
        opened = 0;
        KeptDescriptions first({}, counting());
        first.folderRead(folder());
        EXPECT_EQ(first.read(folder() / "OTHER.ZIP").text, "Other\r\n");
        EXPECT_EQ(first.read(folder() / "GAME.ZIP").text, "Old text\r\n");
        EXPECT_EQ(opened, 2);
        std::map<std::string, DescriptionRecord> kept = first.kept({folder()});
        ASSERT_EQ(kept.size(), 2u);
        for (auto& [path, description] : kept) {
            description.readNs = description.onDisk.changedNs + 10 * FileSettleNs;
        }
        DescriptionRecord& game = kept.at((folder() / "GAME.ZIP").string());
        if (c.change == Change::ReadAsItChanged) {
            game.readNs = game.onDisk.changedNs + FileSettleNs / 2;
        }
        kept = throughRecord(std::move(kept));
        ASSERT_EQ(kept.size(), 2u);
        if (c.change == Change::WrittenAnew) {
            writeArchive("GAME.ZIP", "New text\r\n");
        }

        opened = 0;
        KeptDescriptions next(kept, counting());
        next.folderRead(folder());
        const ArchiveDescription other = next.read(folder() / "OTHER.ZIP");
        EXPECT_EQ(other.text, "Other\r\n");
        EXPECT_TRUE(other.archive);
        EXPECT_EQ(next.read(folder() / "GAME.ZIP").text, c.text);
        EXPECT_EQ(opened, c.opened ? 1 : 0);
    }
}

// The descriptions of an area not read this run stay for the next; those of an area
// read, only where they were asked for; those of a folder no area reads go.
TEST_F(KeptDescriptionsTest, KeptForTheAreasNotReadThisRun) {
    std::filesystem::create_directories(folder());
    writeArchive("GAME.ZIP", "Game\r\n");
    writeArchive("GONE.ZIP", "Gone\r\n");
    KeptDescriptions first({}, counting());
    static_cast<void>(first.read(folder() / "GAME.ZIP"));
    static_cast<void>(first.read(folder() / "GONE.ZIP"));
    const std::map<std::string, DescriptionRecord> last = first.kept({folder()});
    ASSERT_EQ(last.size(), 2u);

    EXPECT_EQ(KeptDescriptions(last).kept({folder()}).size(), 2u);
    EXPECT_TRUE(KeptDescriptions(last).kept({app / "elsewhere"}).empty());
    KeptDescriptions read(last);
    read.folderRead(folder());
    static_cast<void>(read.read(folder() / "GAME.ZIP"));
    const auto kept = read.kept({folder()});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.begin()->first, (folder() / "GAME.ZIP").string());
}

// A description's bytes are kept as they are, whatever they hold: line ends, blanks,
// what reads like the record's own lines, none at all; paths likewise.
TEST_F(KeptDescriptionsTest, AnyBytesGoThroughTheRecord) {
    const std::pair<std::string, std::string> cases[] = {
        {"/files/PLAIN.ZIP", "Plain\r\n"},
        {"/files/NONE.ZIP", ""},
        {"/files/LINES.ZIP", "\n\nend 0123\ndiz 1 2 3\n"},
        {"/files/ART.ZIP", std::string("\xC9\xCD\xBB\x00 \xBA x \xBA\r\n\xC8\xCD\xBC", 16)},
        {"/files/a name with blanks\nand a line end", "  \n"},
        {"/files/LAST.ZIP", "ends without a line end"},
    };
    std::map<std::string, DescriptionRecord> kept;
    std::uint64_t inode = 1;
    for (const auto& [path, text] : cases) {
        kept[path] = DescriptionRecord{FileOnDisk{text.size(), 2, 3, inode++, 5}, 6, !text.empty(),
                                       text, ArchiveTrouble::None};
    }
    kept["/files/BAD.ZIP"].trouble = ArchiveTrouble::Damaged;
    EXPECT_EQ(throughRecord(kept), kept);
}

// A description's lengths that do not fit the bytes after its line make the record
// none, even one sealed anew with its own digest.
TEST_F(KeptDescriptionsTest, LengthsThatDoNotFitTheBytesMakeNoRecord) {
    const std::map<std::string, DescriptionRecord> kept = {
        {"/files/GAME.ZIP", DescriptionRecord{FileOnDisk{1, 2, 3, 4, 5}, 6, true, "Game\r\n"}}};
    const std::filesystem::path file = app / RunRecordFileName;
    RunRecord record;
    record.descriptions = kept;
    ASSERT_TRUE(writeRunRecord(FileSystem::system(), file, app.path(), record).isOk());
    std::string written = app.read(RunRecordFileName);
    written.resize(written.rfind("end "));
    const std::string lengths = " 6 15\n";
    const size_t at = written.find(lengths);
    ASSERT_NE(at, std::string::npos) << written;
    const struct {
        const char* lengths;
        bool kept;
    } cases[] = {
        {" 6 15\n", true},  // as written: the seal below is the record's own
        {" 7 15\n", false},   {" 6 14\n", false},
        {" 6 16\n", false},   {" 6 0\n", false},
        {" 600 15\n", false}, {" 6 15000\n", false},
        {" 6 15 1\n", false}, {" 18446744073709551615 15\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lengths);
        std::string body = written;
        body.replace(at, lengths.size(), c.lengths);
        app.write(RunRecordFileName, body + "end " + digestText(Digest().add(body).value()) + "\n");
        EXPECT_EQ(readRunRecord(file, app.path()).descriptions.size(), c.kept ? 1u : 0u);
    }
}

// A trouble the file's bytes give is kept with it, so that the check says why without
// opening it; one the system gave is looked into again.
TEST_F(KeptDescriptionsTest, TroubleOfTheBytesIsKeptAndTheSystemsIsNot) {
    std::filesystem::create_directories(folder());
    const std::filesystem::path arj = folder() / "OLD.ARJ";
    const std::filesystem::path held = folder() / "HELD.ZIP";
    {
        std::ofstream out(arj, std::ios::binary);
        out << std::string("\x60\xEA\x29\x00", 4) << "rest";
    }
    writeArchive("HELD.ZIP", "Held\r\n");
    const auto reader = [this, held](const std::filesystem::path& file) {
        ++opened;
        if (file == held) {
            return ArchiveDescription{"", false, ArchiveTrouble::Unreadable,
                                      Status::failure(file.string(), "Input/output error")};
        }
        return readArchiveDescription(file);
    };
    KeptDescriptions first({}, reader);
    EXPECT_EQ(first.read(arj).trouble, ArchiveTrouble::Unsupported);
    EXPECT_EQ(first.read(held).trouble, ArchiveTrouble::Unreadable);
    std::map<std::string, DescriptionRecord> kept = first.kept({folder()});
    ASSERT_EQ(kept.size(), 1u);
    DescriptionRecord& record = kept.at(arj.string());
    EXPECT_EQ(record.trouble, ArchiveTrouble::Unsupported);
    record.readNs = record.onDisk.changedNs + 10 * FileSettleNs;

    opened = 0;
    KeptDescriptions next(throughRecord(kept), reader);
    const ArchiveDescription again = next.read(arj);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(again.trouble, ArchiveTrouble::Unsupported);
    EXPECT_NE(again.status.message().find("OLD.ARJ"), std::string::npos) << again.status.message();
    EXPECT_EQ(next.read(held).trouble, ArchiveTrouble::Unreadable);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace kolvane
