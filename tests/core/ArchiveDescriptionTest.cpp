/*
 * Writes archives into a temporary folder, runs the description reader over them, and checks the
 * text it finds and the trouble it names. The parameterised cases hold archives that read well;
 * the tests after them take files that are no archive, damaged or encrypted ones, and ones that go
 * past a limit. Each archive is written in a block of its own, so that its writer is gone before
 * the reader opens the file. Some bytes are also read from memory and must give the same result as
 * from disk. The last test loads the archive library itself and checks how a failure is told.
 */
#include "core/lists/ArchiveDescription.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "core/lists/ArchiveLibrary.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"

namespace kolvane {
namespace {

using test::ArchiveKind;
using test::PrintTo;
using test::TempFolder;
using test::TestArchive;

struct Member {
    const char* name;
    std::string bytes;
};

// A CP437 description with box-drawing art.
const std::string BoxArt = "\xC9\xCD\xCD\xCD\xBB\r\n\xBA GAME \xBA\r\n\xC8\xCD\xCD\xCD\xBC\r\n";

// The members are stored in the order given here, which matters where two of them could serve as
// the description.
struct DescriptionCase {
    const char* name;
    ArchiveKind kind;
    std::vector<Member> members;
    std::string text;  // expected
};

class ArchiveDescriptionCases : public testing::TestWithParam<DescriptionCase> {};

// An archive without a description is no failure: the status is ok, the trouble is None, and only
// the text is empty.
TEST_P(ArchiveDescriptionCases, FindsTheDescriptionAtTheTop) {
    const DescriptionCase& c = GetParam();
    TempFolder folder;
    {
        TestArchive writing(folder / "a", c.kind);
        for (const Member& member : c.members) {
            writing.add(member.name, member.bytes);
        }
    }
    const ArchiveDescription read = readArchiveDescription(folder / "a");
    EXPECT_TRUE(read.status.isOk()) << read.status.message();
    EXPECT_EQ(read.trouble, ArchiveTrouble::None);
    // With an empty text, this flag alone tells an archive that has no description from a file
    // that is no archive.
    EXPECT_TRUE(read.archive);
    EXPECT_EQ(read.text, c.text);
}

// The names match in any letter case, and only at the top: "./" counts as the top, "DOCS/" does
// not. In DizBeforeSdi the DESC.SDI is stored first and still loses, so the reader may not settle
// for the first name that fits.
INSTANTIATE_TEST_SUITE_P(
    Archives, ArchiveDescriptionCases,
    testing::Values(
        DescriptionCase{"ZipWithDiz",
                        ArchiveKind::Zip,
                        {{"GAME.EXE", "MZ"}, {"FILE_ID.DIZ", "A game\r\n"}},
                        "A game\r\n"},
        DescriptionCase{"ZipWithoutDiz", ArchiveKind::Zip, {{"GAME.EXE", "MZ"}}, ""},
        DescriptionCase{"LowerCaseName", ArchiveKind::Zip, {{"file_id.diz", "lower"}}, "lower"},
        DescriptionCase{"DescSdi", ArchiveKind::Zip, {{"Desc.Sdi", "from SDI"}}, "from SDI"},
        DescriptionCase{"DizBeforeSdi",
                        ArchiveKind::Zip,
                        {{"DESC.SDI", "from SDI"}, {"FILE_ID.DIZ", "from DIZ"}},
                        "from DIZ"},
        DescriptionCase{"NotBelowAFolder",
                        ArchiveKind::Zip,
                        {{"DOCS/FILE_ID.DIZ", "deep"}, {"README", "x"}},
                        ""},
        DescriptionCase{"DotSlashIsTheTop", ArchiveKind::TarGz, {{"./FILE_ID.DIZ", "top"}}, "top"},
        DescriptionCase{
            "TarGz", ArchiveKind::TarGz, {{"a.txt", "x"}, {"FILE_ID.DIZ", "tarred"}}, "tarred"},
        DescriptionCase{"SevenZip", ArchiveKind::SevenZip, {{"FILE_ID.DIZ", "seven"}}, "seven"},
        DescriptionCase{"Cp437BoxArtAsStored", ArchiveKind::Zip, {{"FILE_ID.DIZ", BoxArt}}, BoxArt},
        // The description lies past the block read first, and is reached by a jump.
        DescriptionCase{"AfterAMemberLargerThanABlock",
                        ArchiveKind::StoredZip,
                        {{"GAME.EXE", std::string(200000, 'x')}, {"FILE_ID.DIZ", "Later\r\n"}},
                        "Later\r\n"},
        DescriptionCase{"NestedArchiveIsNotOpened",
                        ArchiveKind::Zip,
                        {{"INNER.ZIP", "PK\x03\x04 not looked into"}},
                        ""}),
    test::CaseName());

TEST(ArchiveDescription, FileThatIsNoArchiveGivesNoneWithoutTrouble) {
    TempFolder folder;
    // "PK" is only the first half of the four-byte mark that opens a ZIP member, so it must not
    // pass for an archive.
    for (const char* bytes : {"", "just a text file\r\n", "PK"}) {
        const ArchiveDescription read = readArchiveDescription(folder.write("f", bytes));
        EXPECT_FALSE(read.archive) << bytes;
        EXPECT_EQ(read.trouble, ArchiveTrouble::None) << read.status.message();
        EXPECT_EQ(read.text, "");
    }
}

// Each of these gives no description, a trouble to report, and quickly.
TEST(ArchiveDescription, TroubleGivesNoDescriptionAndItsReason) {
    TempFolder folder;
    {
        TestArchive writing(folder / "whole.zip", ArchiveKind::Zip);
        writing.add("GAME.EXE", std::string(200000, 'x') + "incompressible?");
        writing.add("FILE_ID.DIZ", "A game");
    }
    // The bytes are kept in memory because they serve three times: cut to make truncated.zip, and
    // cut and whole for the reads from memory at the end.
    const std::string whole = [&] {
        std::ifstream in(folder / "whole.zip", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The last two thirds go, and with them the central directory, which a ZIP keeps at its end.
    folder.write("truncated.zip", whole.substr(0, whole.size() / 3));

    {
        // Inflates to 1 GiB; the reader stops at its limit.
        TestArchive writing(folder / "bomb.zip", ArchiveKind::Zip);
        writing.addRepeated("FILE_ID.DIZ", ' ', size_t{1} << 30);
    }
    {
        // The members are empty, so it is their number and not their size that stops the reader.
        // The description comes last and would be found if all 100000 were walked through.
        TestArchive writing(folder / "many.zip", ArchiveKind::StoredZip);
        for (int i = 0; i < 100000; ++i) {
            writing.add(std::to_string(i), "");
        }
        writing.add("FILE_ID.DIZ", "last");
    }
    // The length is given because the literal holds a NUL: without it the string would end after
    // three bytes.
    folder.write("old.arj", std::string("\x60\xEA\x29\x00", 4) + "rest");
    ::mkfifo((folder / "fifo").c_str(), 0644);
    // The link's target is a whole archive with a description, so the refusal below comes from the
    // link and not from what it leads to.
    TempFolder outside;
    {
        TestArchive writing(outside / "out.zip", ArchiveKind::Zip);
        writing.add("FILE_ID.DIZ", "outside");
    }
    std::filesystem::create_symlink(outside / "out.zip", folder / "link.zip");

    // Nothing writes to the FIFO, so an ordinary blocking open for reading would wait there
    // without end. "." stands for the folder itself, and missing.zip is never created.
    const struct {
        const char* file;
        ArchiveTrouble trouble;
    } cases[] = {
        {"truncated.zip", ArchiveTrouble::Damaged},  {"bomb.zip", ArchiveTrouble::TooLarge},
        {"many.zip", ArchiveTrouble::TooMany},       {"old.arj", ArchiveTrouble::Unsupported},
        {"fifo", ArchiveTrouble::NotOpened},         {"link.zip", ArchiveTrouble::NotOpened},
        {"missing.zip", ArchiveTrouble::Unreadable}, {".", ArchiveTrouble::NotOpened},
    };
    for (const auto& c : cases) {
        const ArchiveDescription read = readArchiveDescription(folder / c.file);
        EXPECT_EQ(read.trouble, c.trouble) << c.file << ": " << read.status.message();
        EXPECT_EQ(read.text, "") << c.file;
        EXPECT_FALSE(read.status.isOk()) << c.file;
        // The status has to name the file, so that a report can say which archive gave the
        // trouble.
        EXPECT_NE(read.status.what().find(c.file), std::string::npos) << read.status.message();
    }
    // The same bytes read from memory fail alike.
    EXPECT_EQ(readArchiveDescription(std::string_view(whole).substr(0, whole.size() / 3)).trouble,
              ArchiveTrouble::Damaged);
    // The uncut bytes do give the description, so the failure above comes from the cut alone.
    EXPECT_EQ(readArchiveDescription(std::string_view(whole)).text, "A game");
}

// Without its central directory a ZIP is read by its local headers, as far as they go.
TEST(ArchiveDescription, ZipCutBeforeItsDirectoryGivesTheDescriptionBeforeTheCut) {
    TempFolder folder;
    {
        // Stored members keep their full size: the file is a little over 200000 bytes, so half of
        // it ends inside GAME.EXE, well past the small description at the front. In truncated.zip
        // above the description came after the large member and was lost.
        TestArchive writing(folder / "whole.zip", ArchiveKind::StoredZip);
        writing.add("FILE_ID.DIZ", "A game");
        writing.add("GAME.EXE", std::string(200000, 'x'));
    }
    const std::string whole = folder.read("whole.zip");
    const std::string cut = whole.substr(0, whole.size() / 2);
    folder.write("cut.zip", cut);
    for (const ArchiveDescription& read : {readArchiveDescription(folder / "cut.zip"),
                                           readArchiveDescription(std::string_view(cut))}) {
        EXPECT_EQ(read.text, "A game") << read.status.message();
        EXPECT_TRUE(read.archive);
        // The missing rest is no trouble here, since the description was found before the cut.
        EXPECT_EQ(read.trouble, ArchiveTrouble::None);
    }
}

TEST(ArchiveDescription, EncryptedZipGivesNone) {
    TempFolder folder;
    {
        TestArchive writing(folder / "secret.zip", ArchiveKind::EncryptedZip);
        // The skip returns from the test at once; the writer and the folder are still destroyed on
        // the way out.
        if (!writing.usable()) {
            GTEST_SKIP() << "the archive library here cannot write an encrypted ZIP";
        }
        writing.add("FILE_ID.DIZ", "hidden");
    }
    const ArchiveDescription read = readArchiveDescription(folder / "secret.zip");
    EXPECT_EQ(read.trouble, ArchiveTrouble::Encrypted) << read.status.message();
    EXPECT_EQ(read.text, "");
}

TEST(ArchiveDescription, ArchiveLargerThanTheByteBudgetIsGivenUp) {
    TempFolder folder;
    {
        // A compressed stream cannot be skipped by seeking: every byte before the
        // description would have to be read.
        TestArchive writing(folder / "big.tar.gz", ArchiveKind::TarGz);
        // One MiB over the limit, and filled with noise so that gzip cannot shrink it: the file on
        // disk is too large as well as its contents.
        std::string noise(ArchiveByteLimit + 1024 * 1024, '\0');
        // A fixed start gives the same bytes on every run.
        unsigned state = 1;
        for (char& c : noise) {
            // Unsigned arithmetic wraps round by definition, so the overflow here is intended and
            // harmless.
            state = state * 1103515245 + 12345;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods. The first state is 1103527590, and shifted by 24 it gives 65, the letter A.
            c = static_cast<char>(state >> 24);
        }
        writing.add("DATA.BIN", noise);
        writing.add("FILE_ID.DIZ", "late");
    }
    const ArchiveDescription read = readArchiveDescription(folder / "big.tar.gz");
    // TooMuch is about the bytes read on the way to a description; the description that is itself
    // too long, in bomb.zip, gives TooLarge.
    EXPECT_EQ(read.trouble, ArchiveTrouble::TooMuch) << read.status.message();
    EXPECT_EQ(read.text, "");
}

// A library that cannot be loaded, or lacks a call, gives no calls and the loader's
// reason, never a half-bound library.
TEST(ArchiveLibrary, UnloadableLibraryIsRefusedWithTheLoadersReason) {
    // The first library does not exist, so the loader's reason names the file. The second is the
    // system's maths library, which loads but has no archive calls, so the reason names the
    // missing call.
    const struct {
        const char* soname;
        const char* reasonNames;
    } cases[] = {{"libkolvane-no-such-library.so.0", "libkolvane-no-such-library.so.0"},
                 {"libm.so.6", "archive_read_new"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        Status failure = Status::ok();
        EXPECT_EQ(loadArchiveLibrary(c.soname, failure), nullptr);
        // what() says which library failed, and reason() holds the cause; the two are checked
        // apart.
        EXPECT_EQ(failure.what(), std::string("the archive library ") + c.soname);
        EXPECT_NE(failure.reason().find(c.reasonNames), std::string::npos) << failure.reason();
    }
    // A fresh status, so that no failure from the loop can show up in this message.
    Status failure = Status::ok();
    EXPECT_NE(archiveLibrary(failure), nullptr) << failure.message();
}

}  // namespace
}  // namespace kolvane
