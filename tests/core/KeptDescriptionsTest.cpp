// Archive descriptions kept in a file per files folder: an archive shown as the last
// run read it is not opened again; one written anew, or read in the instant it changed,
// is. A folder's file that cannot be trusted reads as empty, one is written only when
// what it holds changed, and the files of folders no area names go.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/base/Digest.h"
#include "core/base/ProgramVersion.h"
#include "core/run/DescriptionsFile.h"
#include "core/run/KeptDescriptions.h"
#include "core/run/PageKeys.h"
#include "core/run/SealedFile.h"
#include "core/site/KeptParts.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"

namespace kolvane {
namespace {

using test::TempFolder;

// The tests that count openings have a first run read the archives and keep what it read, let
// settle date the records so that they are taken, and then count what the next run opens. The
// others look at the kept file itself, through onDisk or its raw bytes. The archives' folder and
// the folder of kept files both lie below app.
class KeptDescriptionsTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder());
        std::filesystem::create_directories(kept());
    }

    void writeArchive(const std::string& name, const std::string& text) {
        test::TestArchive archive(folder() / name, test::ArchiveKind::Zip);
        archive.add("FILE_ID.DIZ", text);
    }

    std::filesystem::path folder() const { return app / "files"; }
    std::filesystem::path kept() const { return app / KeptPartsFolderName; }
    // The canonical path, under which the folder's file is named, written and read, so that
    // another spelling of the folder leads to the same file.
    std::filesystem::path key() const { return canonicalKey(folder()); }
    std::filesystem::path file() const { return descriptionsFileOf(kept(), key()); }

    // Counts, then reads the archive for real. It holds this, so no KeptDescriptions that uses it
    // may outlive the fixture.
    KeptDescriptions::Reader counting() {
        return [this](const std::filesystem::path& archive) {
            ++opened;
            return readArchiveDescription(archive);
        };
    }

    // The archive's state is taken from disk at the call, so a change made since the last run
    // shows. Asking through an area also marks the folder as read by that area, which keep goes by
    // when it drops records.
    ArchiveDescription read(KeptDescriptions& descriptions, const std::string& name, int area = 1) {
        const std::filesystem::path archive = folder() / name;
        return descriptions.folder(folder(), area).read(name, archive, fileOnDisk(archive));
    }

    // A file that reads as none comes back as an empty map here; tests that need the difference
    // call readDescriptionsFile themselves.
    FolderDescriptions onDisk() const {
        return readDescriptionsFile(file(), app.path(), key()).value_or(FolderDescriptions{});
    }

    // As if the last run had read each archive long after it changed.
    void settle(FolderDescriptions descriptions) {
        // The archives here are read moments after they are written, too soon for their records to
        // be taken by the next run. Ten settle times between change and reading put them well
        // clear of that.
        for (auto& [name, description] : descriptions) {
            description.readNs = description.onDisk.changedNs + 10 * FileSettleNs;
        }
        ASSERT_TRUE(
            writeDescriptionsFile(FileSystem::system(), file(), app.path(), key(), descriptions)
                .isOk());
        FileSystem::system().finish();  // the file it replaced gone
    }

    TempFolder app;
    // Its initialiser uses app, so app must stay declared before it.
    const std::vector<KeptDescriptions::AreaFolder> oneArea{{1, app / "files"}};
    std::atomic<int> opened{0};
};

TEST_F(KeptDescriptionsTest, OnlyANewOrChangedArchiveIsOpened) {
    enum class Change { None, WrittenAnew, ReadAsItChanged };
    struct Case {
        const char* name;
        Change change;
        // Whether the second run opens GAME.ZIP; OTHER.ZIP must come from the file in each case.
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
        // Without the file of the case before, the first run opens both archives again, hence the
        // count of two.
        std::filesystem::remove(file());
        writeArchive("OTHER.ZIP", "Other\r\n");
        writeArchive("GAME.ZIP", "Old text\r\n");
        opened = 0;
        {
            KeptDescriptions first(kept(), app.path(), true, counting());
            EXPECT_EQ(read(first, "OTHER.ZIP").text, "Other\r\n");
            EXPECT_EQ(read(first, "GAME.ZIP").text, "Old text\r\n");
            EXPECT_EQ(opened, 2);
            EXPECT_TRUE(first.keep(FileSystem::system(), oneArea).empty());
        }
        ASSERT_EQ(onDisk().size(), 2u);
        settle(onDisk());
        if (c.change == Change::ReadAsItChanged) {
            FolderDescriptions last = onDisk();
            DescriptionRecord& game = last.at("GAME.ZIP");
            // Half a settle time after the change: too soon for the record to be taken, though the
            // archive is still the same. Only this record is moved, so OTHER.ZIP must still be
            // taken.
            game.readNs = game.onDisk.changedNs + FileSettleNs / 2;
            ASSERT_TRUE(writeDescriptionsFile(FileSystem::system(), file(), app.path(), key(), last)
                            .isOk());
        }
        // "Old text" and "New text" are equally long, so the length of the description cannot give
        // the change away.
        if (c.change == Change::WrittenAnew) {
            writeArchive("GAME.ZIP", "New text\r\n");
        }

        opened = 0;
        KeptDescriptions next(kept(), app.path(), true, counting());
        const ArchiveDescription other = read(next, "OTHER.ZIP");
        EXPECT_EQ(other.text, "Other\r\n");
        EXPECT_TRUE(other.archive);
        EXPECT_EQ(read(next, "GAME.ZIP").text, c.text);
        EXPECT_EQ(opened, c.opened ? 1 : 0);
        // Through the check's way in, by the file's path, the same.
        EXPECT_EQ(next.read(folder() / "OTHER.ZIP").text, "Other\r\n");
        EXPECT_EQ(opened, c.opened ? 1 : 0);
    }
}

// What no area asked for this run goes only where every area that names the folder
// read it; a folder that no area read is neither read nor written.
TEST_F(KeptDescriptionsTest, WhatNoAreaAskedForGoesWhenEveryAreaOfTheFolderReadIt) {
    writeArchive("GAME.ZIP", "Game\r\n");
    // GONE.ZIP stays on disk throughout. What makes its record go is that no later run asks for
    // it.
    writeArchive("GONE.ZIP", "Gone\r\n");
    {
        KeptDescriptions first(kept(), app.path());
        static_cast<void>(read(first, "GAME.ZIP"));
        static_cast<void>(read(first, "GONE.ZIP"));
        ASSERT_TRUE(first.keep(FileSystem::system(), oneArea).empty());
    }
    settle(onDisk());
    const std::filesystem::path otherFolder = app / "other";
    std::filesystem::create_directories(otherFolder);
    struct Case {
        const char* name;
        std::vector<KeptDescriptions::AreaFolder> areas;  // those that name the folder
        std::vector<int> reading;                         // those that read it
        std::vector<std::string> kept;
    };
    // Area 2 names the folder by another spelling.
    const std::filesystem::path spelled = app / "other" / ".." / "files";
    // In the third case area 2 names the folder but did not read it, so it may still want
    // GONE.ZIP, and the record stays. With both areas read and GONE.ZIP asked for by neither, it
    // goes. In the last case the folder is not read, so its file is left as it was.
    const Case cases[] = {
        {"one area, read", {{1, folder()}}, {1}, {"GAME.ZIP"}},
        {"two areas, both read", {{1, folder()}, {2, spelled}}, {1, 2}, {"GAME.ZIP"}},
        {"two areas, one read", {{1, folder()}, {2, spelled}}, {1}, {"GAME.ZIP", "GONE.ZIP"}},
        {"no area read", {{1, folder()}}, {}, {"GAME.ZIP", "GONE.ZIP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases drop GONE.ZIP, so what the file held is put back at the end of each
        // round.
        const FolderDescriptions before = onDisk();
        const auto inode = fileOnDisk(file());
        {
            KeptDescriptions run(kept(), app.path());
            // For the case without a reading area this loop does nothing, and keep sees a folder
            // that was never asked for.
            for (const int area : c.reading) {
                static_cast<void>(read(run, "GAME.ZIP", area));
            }
            EXPECT_TRUE(run.keep(FileSystem::system(), c.areas).empty());
        }
        std::vector<std::string> names;
        for (const auto& item : onDisk()) {
            names.push_back(item.first);
        }
        EXPECT_EQ(names, c.kept);
        if (c.kept.size() == 2) {
            EXPECT_EQ(fileOnDisk(file()), inode) << "written though nothing changed";
        }
        settle(before);
    }
}

// A folder's file is written only where what it holds changed; the files of folders
// that no area names go, and nothing else in the folder.
TEST_F(KeptDescriptionsTest, WrittenWhenChangedAndRemovedWhenNoAreaNamesTheFolder) {
    writeArchive("GAME.ZIP", "Game\r\n");
    // Each area given reads GAME.ZIP in the one folder and is then named to keep, so every area
    // named has read it. With an empty list nothing is read and no folder is named.
    const auto runOnce = [&](const std::vector<KeptDescriptions::AreaFolder>& areas) {
        KeptDescriptions run(kept(), app.path());
        for (const auto& area : areas) {
            static_cast<void>(read(run, "GAME.ZIP", area.areaNumber));
        }
        EXPECT_TRUE(run.keep(FileSystem::system(), areas).empty());
        FileSystem::system().finish();  // the replaced files gone
    };
    runOnce(oneArea);
    settle(onDisk());
    // Taken after settle, which itself writes the file.
    const auto settled = fileOnDisk(file());
    ASSERT_TRUE(settled);
    runOnce(oneArea);
    EXPECT_EQ(fileOnDisk(file()), settled);

    writeArchive("NEW.ZIP", "New\r\n");
    {
        KeptDescriptions run(kept(), app.path());
        // Both archives are asked for, since the only area reads the folder and a record it passed
        // by would go.
        static_cast<void>(read(run, "GAME.ZIP"));
        static_cast<void>(read(run, "NEW.ZIP"));
        EXPECT_TRUE(run.keep(FileSystem::system(), oneArea).empty());
    }
    EXPECT_NE(fileOnDisk(file()), settled);
    EXPECT_EQ(onDisk().size(), 2u);

    // Three neighbours try what keep removes: other bears the name of a kept file for a folder no
    // area names, lookalike is that name with more after it, and area1.parts has another kind of
    // name. The first alone must go.
    const std::filesystem::path other = descriptionsFileOf(kept(), app / "elsewhere");
    std::filesystem::copy_file(file(), other);
    const std::string parts = app.write("runparts/area1.parts", "parts").filename().string();
    const std::string lookalike = other.filename().string() + ".old";
    app.write("runparts/" + lookalike, "mine");
    runOnce(oneArea);
    EXPECT_FALSE(std::filesystem::exists(other));
    // The name of the folder's own file is not a literal here, so its place among the others comes
    // from the set's order, to match the sorted listing.
    const auto listing = [](std::set<std::string> names) {
        std::string text;
        for (const std::string& name : names) {
            text += (text.empty() ? "" : " ") + name;
        }
        return text;
    };
    EXPECT_EQ(app.listing("runparts"),
              listing({"area1.parts", file().filename().string(), lookalike}));
    runOnce({});
    EXPECT_EQ(app.listing("runparts"), listing({"area1.parts", lookalike}));
}

// A file that cannot be trusted reads as none: the archives are opened again.
TEST_F(KeptDescriptionsTest, AFileThatCannotBeTrustedReadsAsNone) {
    writeArchive("GAME.ZIP", "Game\r\n");
    {
        KeptDescriptions first(kept(), app.path());
        static_cast<void>(read(first, "GAME.ZIP"));
        ASSERT_TRUE(first.keep(FileSystem::system(), oneArea).empty());
    }
    // Were the records not settled, GAME.ZIP would be opened in every case below for being read
    // too soon, whatever the file's state.
    settle(onDisk());
    const std::string sealed = test::readFile(file());
    // Cuts the old seal off and adds one that fits the changed text, so that the file is refused
    // for its contents and not for its seal. The search is from the back, since a description may
    // hold "end " itself.
    const auto sealedAnew = [](std::string text) {
        text.resize(text.rfind("end "));
        addSeal(text);
        return text;
    };
    // Changes one value of the head. Path and version stand there as hexText, so the cases pass
    // them through it before they search.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = sealed;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return sealedAnew(text.replace(at, from.size(), to));
    };
    TempFolder otherApp;
    std::string otherAppsFile;
    {
        // The same records and the same folder key, but written for another app folder: a whole
        // file with a fitting seal, refused for where it belongs.
        FolderDescriptions last = onDisk();
        const std::filesystem::path otherFile = otherApp / "f.diz";
        ASSERT_TRUE(
            writeDescriptionsFile(FileSystem::system(), otherFile, otherApp.path(), key(), last)
                .isOk());
        otherAppsFile = test::readFile(otherFile);
    }
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    // The stream is a temporary, closed at the end of the statement, so the bytes are there before
    // anything reads the file.
    const auto write = [this](const std::string& text) {
        std::ofstream(file(), std::ios::binary) << text;
    };
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(file()); }},
        {"empty", [&] { write(""); }},
        {"cut short", [&] { write(sealed.substr(0, sealed.size() / 2)); }},
        {"without its last byte", [&] { write(sealed.substr(0, sealed.size() - 1)); }},
        {"a byte changed",
         [&] {
             std::string text = sealed;
             text[text.find("Game")] = 'N';
             write(text);
         }},
        {"of another app folder", [&] { write(otherAppsFile); }},
        {"of another folder",
         [&] { write(replaced(hexText(key().native()), hexText((app / "x").native()))); }},
        {"of another version", [&] { write(replaced(hexText(ProgramVersion), hexText("0.1"))); }},
        {"of another kind", [&] { write(replaced("descriptions 1", "descriptions 2")); }},
        {"a folder in its place",
         [&] {
             std::filesystem::remove(file());
             std::filesystem::create_directory(file());
         }},
    };
    {
        // The seal and the head as written are trusted, or the cases below prove nothing.
        write(sealedAnew(sealed));
        KeptDescriptions asWritten(kept(), app.path(), true, counting());
        EXPECT_EQ(read(asWritten, "GAME.ZIP").text, "Game\r\n");
        EXPECT_EQ(opened, 0);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        opened = 0;
        KeptDescriptions next(kept(), app.path(), true, counting());
        EXPECT_EQ(read(next, "GAME.ZIP").text, "Game\r\n");
        // The text comes from the archive and so is right in any case; this count is what shows
        // that the file was not used.
        EXPECT_EQ(opened, 1);
        // The last case leaves a folder here, which has to go before the bytes can be written
        // back.
        std::filesystem::remove_all(file());
        write(sealed);
    }
}

// A description's bytes are kept as they are, whatever they hold: line ends, blanks,
// what reads like the file's own lines, none at all; names likewise.
TEST_F(KeptDescriptionsTest, AnyBytesGoThroughTheFile) {
    // LINES.ZIP would end the file early for a reader that looked for line beginnings instead of
    // counting bytes. The length given with ART.ZIP keeps what follows the NUL inside it.
    const std::pair<std::string, std::string> cases[] = {
        {"PLAIN.ZIP", "Plain\r\n"},
        {"NONE.ZIP", ""},
        {"LINES.ZIP", "\n\nend 0123\ndiz 1 2 3\n"},
        {"ART.ZIP", std::string("\xC9\xCD\xBB\x00 \xBA x \xBA\r\n\xC8\xCD\xBC", 16)},
        {"a name with blanks\nand a line end", "  \n"},
        {"LAST.ZIP", "ends without a line end"},
    };
    // Hides the fixture's kept() in this test; file() still calls that one. No archives of these
    // names are written: the records go through the file's writer and reader alone.
    FolderDescriptions kept;
    std::uint64_t inode = 1;
    for (const auto& [name, text] : cases) {
        kept[name] = DescriptionRecord{FileOnDisk{text.size(), 2, 3, inode++, 5}, 6, !text.empty(),
                                       text, ArchiveTrouble::None};
    }
    kept["BAD.ZIP"].trouble = ArchiveTrouble::Damaged;
    ASSERT_TRUE(
        writeDescriptionsFile(FileSystem::system(), file(), app.path(), key(), kept).isOk());
    EXPECT_EQ(readDescriptionsFile(file(), app.path(), key()), kept);
}

// A description's lengths that do not fit the bytes after its line make the file none,
// even one sealed anew with its own digest.
TEST_F(KeptDescriptionsTest, LengthsThatDoNotFitTheBytesMakeNoFile) {
    const FolderDescriptions kept = {
        {"GAME.ZIP", DescriptionRecord{FileOnDisk{1, 2, 3, 4, 5}, 6, true, "Game\r\n"}}};
    ASSERT_TRUE(
        writeDescriptionsFile(FileSystem::system(), file(), app.path(), key(), kept).isOk());
    std::string written = test::readFile(file());
    written.resize(written.rfind("end "));
    // The record's line ends with two lengths, the text's first: "Game" with its CR and LF is 6
    // bytes, and GAME.ZIP is 8.
    const std::string lengths = " 6 8\n";
    const size_t at = written.find(lengths);
    ASSERT_NE(at, std::string::npos) << written;
    // The wrong lengths are off by a little or by much, or have a number too many. The last is the
    // largest 64-bit value: added to 8 in 64 bits it wraps round to 7, a sum that seems to fit, so
    // it also tries the reader's arithmetic.
    const struct {
        const char* lengths;
        bool kept;
    } cases[] = {
        {" 6 8\n", true},  // as written: the seal below is the file's own
        {" 7 8\n", false},   {" 6 7\n", false},
        {" 6 9\n", false},   {" 6 0\n", false},
        {" 600 8\n", false}, {" 6 15000\n", false},
        {" 6 8 1\n", false}, {" 18446744073709551615 8\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lengths);
        std::string body = written;
        body.replace(at, lengths.size(), c.lengths);
        // With a fitting seal a refusal can come from the lengths alone.
        addSeal(body);
        std::ofstream(file(), std::ios::binary) << body;
        EXPECT_EQ(readDescriptionsFile(file(), app.path(), key()).has_value(), c.kept);
    }
}

// The names come in their order, each once: a file whose records are in another
// order, or that names a file twice, is none, even one sealed anew.
TEST_F(KeptDescriptionsTest, NamesOutOfOrderOrTwiceMakeNoFile) {
    const FolderDescriptions kept = {
        {"A.ZIP", DescriptionRecord{FileOnDisk{1, 2, 3, 4, 5}, 6, true, "One\r\n"}},
        {"B.ZIP", DescriptionRecord{FileOnDisk{1, 2, 3, 7, 5}, 6, true, "Two\r\n"}}};
    ASSERT_TRUE(
        writeDescriptionsFile(FileSystem::system(), file(), app.path(), key(), kept).isOk());
    std::string written = test::readFile(file());
    written.resize(written.rfind("end "));
    // With the seal cut off, the text is a head and two records, each from its "diz " to the next
    // or to the end. Neither the names nor the texts here hold "diz ", so the search finds the
    // records' starts.
    const size_t first = written.find("diz ");
    const size_t second = written.find("diz ", first + 1);
    ASSERT_NE(second, std::string::npos) << written;
    const std::string head = written.substr(0, first);
    const std::string a = written.substr(first, second - first);
    const std::string b = written.substr(second);
    const struct {
        const char* name;
        std::string body;
        bool kept;
    } cases[] = {
        {"as written", a + b, true},
        {"in the other order", b + a, false},
        {"one name twice", a + b + b, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = head + c.body;
        addSeal(text);
        std::ofstream(file(), std::ios::binary) << text;
        EXPECT_EQ(readDescriptionsFile(file(), app.path(), key()).has_value(), c.kept);
    }
}

// A trouble the file's bytes give is kept with it, so that the check says why without
// opening it; one the system gave is looked into again.
TEST_F(KeptDescriptionsTest, TroubleOfTheBytesIsKeptAndTheSystemsIsNot) {
    const std::filesystem::path arj = folder() / "OLD.ARJ";
    const std::filesystem::path held = folder() / "HELD.ZIP";
    {
        std::ofstream out(arj, std::ios::binary);
        // The first bytes mark an ARJ archive, which the reader reports as unsupported; the length
        // 4 keeps the NUL at their end.
        out << std::string("\x60\xEA\x29\x00", 4) << "rest";
    }
    writeArchive("HELD.ZIP", "Held\r\n");
    // Gives the trouble of a system's read error for HELD.ZIP, which is in truth a good archive,
    // and reads the others for real.
    const auto reader = [this, held](const std::filesystem::path& archive) {
        ++opened;
        if (archive == held) {
            return ArchiveDescription{"", false, ArchiveTrouble::Unreadable,
                                      Status::failure(archive.string(), "Input/output error")};
        }
        return readArchiveDescription(archive);
    };
    {
        KeptDescriptions first(kept(), app.path(), true, reader);
        EXPECT_EQ(read(first, "OLD.ARJ").trouble, ArchiveTrouble::Unsupported);
        EXPECT_EQ(read(first, "HELD.ZIP").trouble, ArchiveTrouble::Unreadable);
        EXPECT_TRUE(first.keep(FileSystem::system(), oneArea).empty());
    }
    const FolderDescriptions last = onDisk();
    // OLD.ARJ alone was kept; HELD.ZIP got no record, so the next run has to open it.
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last.at("OLD.ARJ").trouble, ArchiveTrouble::Unsupported);
    settle(last);

    opened = 0;
    KeptDescriptions next(kept(), app.path(), true, reader);
    const ArchiveDescription again = read(next, "OLD.ARJ");
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(again.trouble, ArchiveTrouble::Unsupported);
    EXPECT_NE(again.status.message().find("OLD.ARJ"), std::string::npos) << again.status.message();
    EXPECT_EQ(read(next, "HELD.ZIP").trouble, ArchiveTrouble::Unreadable);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace kolvane
