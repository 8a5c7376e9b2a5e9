// The run record read back as it was written, every kind of line and the widest
// values included, and a line the reader does not know to the letter makes the whole
// record untrusted, even under a good seal.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/run/RunRecord.h"
#include "core/run/SealedFile.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::TempFolder;

constexpr std::uint64_t Most = std::numeric_limits<std::uint64_t>::max();

// Neighbouring fields hold different numbers, so that two of them swapped in only the writer or
// only the reader make the comparison fail.
RunRecord everyKindOfLine(const TempFolder& app) {
    RunRecord record;
    record.pages[(app / "www/a.html").string()] =
        PageRecord{DigestValue{1, Most}, FileOnDisk{0, Most, 3, 4, 5}, U"Zo\u00eb \U0001F4BE"};
    // The blank in this path would split the line if the path were not written in hex, and the
    // empty name leaves two blanks side by side.
    record.pages[(app / "www/b c.html").string()] =
        PageRecord{DigestValue{Most, 0}, FileOnDisk{7, 8, 9, 10, 11}, U""};
    record.files[(app / "lists/a.bbs").string()] =
        FileRecord{DigestValue{12, 13}, FileOnDisk{14, 15, 16, 17, 18}, Most};
    SiteFileRecord site{DigestValue{19, 20}, FileOnDisk{21, 22, 23, 24, 25}, 2, {}};
    site.parts[1] = SitePartRecord{DigestValue{26, 27}, 0, 28};
    site.parts[2] = SitePartRecord{DigestValue{29, 30}, 28, Most};
    record.siteFiles[(app / "www/files.json").string()] = site;
    return record;
}

TEST(RunRecord, IsReadBackAsWritten) {
    const TempFolder app;
    const RunRecord record = everyKindOfLine(app);
    ASSERT_TRUE(
        writeRunRecord(FileSystem::system(), app / RunRecordFileName, app.path(), record).isOk());
    EXPECT_TRUE(readRunRecord(app / RunRecordFileName, app.path()) == record);
    // The round trip alone would still pass if writer and reader changed together, so the text is
    // held to as well. The digest {1, Most} stands with its second number first, sixteen hex
    // digits each, and the name takes eight hex digits a character: U+1F4BE is 0001f4be.
    const std::string text = app.read(RunRecordFileName);
    // The first page's line as every run before wrote it.
    const std::string line =
        "\npage ffffffffffffffff0000000000000001 0 18446744073709551615 3 4 5 "
        "0000005a0000006f000000eb000000200001f4be " +
        hexText((app / "www/a.html").string()) + "\n";
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

TEST(RunRecord, ALineOfAnotherShapeIsNoRecord) {
    const TempFolder app;
    const std::string path = hexText((app / "www/a.html").string());
    const std::string digest = "0000000000000001000000000000000a";
    // The two blanks before the path enclose an empty name.
    const std::string good = "page " + digest + " 1 2 3 4 5  " + path;
    struct Case {
        const char* name;
        std::string line;
        bool read;
    };
    // Each beside the good line, of a page of its own: one refused leaves no page.
    const std::string other = hexText((app / "www/b.html").string());
    const std::string page = "page " + digest + " ";
    // The number beyond 64 bits is the greatest one plus 1. The name of odd length has nine
    // digits: eight for one character and one left over.
    const Case cases[] = {
        {"a page's line as written", page + "1 2 3 4 5  " + other, true},
        {"a list's line as written",
         "file " + digest + " 1 2 3 4 5 6 " + hexText((app / "a.bbs").string()), true},
        {"a word more", page + "1 2 3 4 5  " + other + " 00", false},
        {"a word less", page + "1 2 3 4  " + other, false},
        {"a number with a sign", page + "+1 2 3 4 5  " + other, false},
        {"a number beyond 64 bits", page + "18446744073709551616 2 3 4 5  " + other, false},
        {"an empty number", page + "1  3 4 5  " + other, false},
        {"a digest in upper case", "page 0000000000000001000000000000000A 1 2 3 4 5  " + other,
         false},
        {"a name of odd length", page + "1 2 3 4 5 000000410 " + other, false},
        {"the same page twice", good, false},
        {"an unknown kind", "pages " + digest + " 1 2 3 4 5  " + other, false},
        {"a part of no site file", "part 1 " + digest + " 0 1 " + other, false},
    };
    for (const Case& c : cases) {
        // Head and seal are made anew for each case, so that only the line itself can be the
        // reason for a refusal.
        std::string text =
            sealedHead("kolvane run record 8", app.path()) + good + '\n' + c.line + '\n';
        addSeal(text);
        app.write(RunRecordFileName, text);
        const RunRecord read = readRunRecord(app / RunRecordFileName, app.path());
        // The page looked for is the good line's: a list's line adds no page, and a refused line
        // must take the good page away with it.
        EXPECT_EQ(read.pages.empty(), !c.read) << c.name;
    }
}

}  // namespace
}  // namespace kolvane
