#include "core/text/LineSource.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::PrintTo;
using test::TempFolder;

enum class Kind { Settings, List, LenientList };

Status openAs(LineSource& source, const std::filesystem::path& path, Kind kind) {
    switch (kind) {
        case Kind::Settings:
            return source.open(path, LineSource::CtrlZ::IsText, LineSource::LoneCr::IsText);
        case Kind::List:
            return source.open(path, LineSource::CtrlZ::EndsTheFile);
        case Kind::LenientList:
            break;
    }
    return source.open(path, LineSource::CtrlZ::Skipped);
}

struct ReadLines {
    std::vector<std::string> lines;
    std::vector<size_t> cut;  // the numbers of the lines that were cut, from 1
    size_t cutCount = 0;
};

ReadLines readAll(const TempFolder& folder, std::string_view bytes, Kind kind) {
    folder.write("list", bytes);
    LineSource source;
    EXPECT_TRUE(openAs(source, folder / "list", kind).isOk());
    ReadLines read;
    std::string line;
    while (source.next(line)) {
        read.lines.push_back(line);
        EXPECT_EQ(source.lineNumber(), read.lines.size());
        if (source.lineCut()) {
            read.cut.push_back(source.lineNumber());
        }
    }
    read.cutCount = source.cutLineCount();
    return read;
}

struct LineCase {
    const char* name;
    std::string bytes;
    Kind kind;
    std::vector<std::string> lines;
};

class LineSourceLines : public testing::TestWithParam<LineCase> {};

TEST_P(LineSourceLines, SplitsAsDosAndUnixToolsWrite) {
    TempFolder folder;
    const ReadLines read = readAll(folder, GetParam().bytes, GetParam().kind);
    EXPECT_EQ(read.lines, GetParam().lines);
    EXPECT_EQ(read.cutCount, 0u);
}

constexpr auto Settings = Kind::Settings;
constexpr auto List = Kind::List;
constexpr auto Lenient = Kind::LenientList;

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSourceLines,
    testing::Values(
        LineCase{"Empty", "", Settings, {}}, LineCase{"CrLf", "a\r\nb\r\n", Settings, {"a", "b"}},
        LineCase{"LineFeedOnly", "a\nb\n", Settings, {"a", "b"}},
        LineCase{"ListCarriageReturnOnly", "a\rb\r", List, {"a", "b"}},
        LineCase{"ListMixed", "a\r\nb\nc\rd", List, {"a", "b", "c", "d"}},
        LineCase{"LastLineWithoutEnd", "a\r\nlast", Settings, {"a", "last"}},
        LineCase{"EmptyLinesKept", "\r\n\r\nx\r\n", Settings, {"", "", "x"}},
        LineCase{"ListCrCrLfIsTwoLines", "a\r\r\nb", List, {"a", "", "b"}},
        // An editor that doubled the CR: still one line end in a settings file.
        LineCase{"SettingsCrCrLfIsOneLineEnd", "a\r\r\nb\r\r\r\nc", Settings, {"a", "b", "c"}},
        LineCase{"SettingsLoneCrIsText", "a\rb\r\nc\rd", Settings, {"a\rb", "c\rd"}},
        LineCase{"SettingsCrsBeforeTheEndOfTheFile", "a\nb\r\r", Settings, {"a", "b"}},
        LineCase{"SettingsCrAlone", "\r", Settings, {""}},
        LineCase{"CtrlZEndsList",
                 "a\r\nb\x1a"
                 "c\r\nd\r\n",
                 List,
                 {"a", "b"}},
        LineCase{"CtrlZAloneAtEnd", "a\r\n\x1a", List, {"a"}},
        LineCase{"CtrlZSkippedLeniently",
                 "a\r\nb\x1a"
                 "c\r\n\x1a\x1a"
                 "d\r\x1a\n\x1a",
                 Lenient,
                 {"a", "bc", "d"}},
        LineCase{"OnlyCtrlZsLeniently", "\x1a\x1a\x1a", Lenient, {}},
        LineCase{"CtrlZInSettingsIsText",
                 "a\x1a"
                 "b\r\n",
                 Settings,
                 {"a\x1a"
                  "b"}},
        LineCase{"NulBytesAreText", std::string("a\0b\r\n", 5), List, {std::string("a\0b", 3)}}),
    test::CaseName());

// What a byte 26 hid, read on for the check to tell: lines numbered on, further
// bytes 26 left out, in whichever read buffer they stand.
TEST(LineSource, ReadsPastTheCtrlZThatEndedTheText) {
    TempFolder folder;
    const std::string first(70 * 1024, 'x');
    for (const std::string& before : {std::string("a\r\nb"), "a\r\n" + first + "\r\nb"}) {
        SCOPED_TRACE(before.size());
        folder.write("list", before + "\x1a" + "c\r\n\x1a" + "d\r\n");
        LineSource source;
        ASSERT_TRUE(source.open(folder / "list", LineSource::CtrlZ::EndsTheFile).isOk());
        std::string line;
        std::vector<std::string> lines;
        while (source.next(line)) {
            lines.push_back(line);
        }
        EXPECT_EQ(lines.back(), "b");
        ASSERT_TRUE(source.endedAtCtrlZ());
        const size_t read = lines.size();
        source.readPastCtrlZ();
        EXPECT_FALSE(source.endedAtCtrlZ());
        lines.clear();
        while (source.next(line)) {
            lines.push_back(line);
            EXPECT_EQ(source.lineNumber(), read + lines.size());
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"c", "d"}));
    }
    folder.write("list", "a\r\n");
    LineSource source;
    ASSERT_TRUE(source.open(folder / "list", LineSource::CtrlZ::EndsTheFile).isOk());
    std::string line;
    while (source.next(line)) {
    }
    EXPECT_FALSE(source.endedAtCtrlZ());
}

TEST(LineSource, LinesAcrossReadBuffers) {
    TempFolder folder;
    // The CR of the first line ends one read buffer and its LF starts the next; the
    // second line is as long as a line may be and ends in the third buffer.
    std::string first(64 * 1024 - 1, 'x');
    std::string longLine(LineSource::LongestLine, 'y');
    std::string bytes = first + "\r\n" + longLine + "\nend";
    EXPECT_EQ(readAll(folder, bytes, List).lines,
              (std::vector<std::string>{first, longLine, "end"}));
}

// Lines longer than LongestLine: the start is kept, the rest up to the line end is
// skipped, and reading goes on with the next line.
struct LongLineCase {
    const char* name;
    std::string bytes;
    Kind kind;
    std::vector<std::string> lines;
    std::vector<size_t> cut;
};

class LongLines : public testing::TestWithParam<LongLineCase> {};

TEST_P(LongLines, AreCutAndTheNextLineFollows) {
    TempFolder folder;
    const ReadLines read = readAll(folder, GetParam().bytes, GetParam().kind);
    EXPECT_EQ(read.lines, GetParam().lines);
    EXPECT_EQ(read.cut, GetParam().cut);
    EXPECT_EQ(read.cutCount, GetParam().cut.size());
}

const std::string Longest(LineSource::LongestLine, 'x');
std::string repeated(size_t count, char c) {
    return std::string(count, c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLines,
    testing::Values(
        LongLineCase{"ExactlyTheLongest", Longest + "\r\nnext", List, {Longest, "next"}, {}},
        LongLineCase{"OneByteMore", Longest + "y\r\nnext", List, {Longest, "next"}, {1}},
        LongLineCase{"TenMegabytes",
                     "first\r\n" + Longest + repeated(10 << 20, 'z') + "\nnext\n",
                     List,
                     {"first", Longest, "next"},
                     {2}},
        LongLineCase{"ToTheEndOfTheFile",
                     "a\n" + Longest + repeated(200000, 'z'),
                     List,
                     {"a", Longest},
                     {2}},
        LongLineCase{"EndedByALoneCr", Longest + "yy\rnext\r", List, {Longest, "next"}, {1}},
        LongLineCase{
            "TwoInARow", Longest + "y\n" + Longest + "y\n", List, {Longest, Longest}, {1, 2}},
        // é is C3 A9: cut between its bytes, the line would no longer be UTF-8.
        LongLineCase{"NotInsideACharacter",
                     repeated(LineSource::LongestLine - 1, 'x') + "\xC3\xA9" + "\nnext",
                     List,
                     {repeated(LineSource::LongestLine - 1, 'x'), "next"},
                     {1}},
        LongLineCase{"NotInsideAFourByteCharacter",
                     repeated(LineSource::LongestLine - 2, 'x') + "\xF0\x9F\x98\x80" + "\n",
                     List,
                     {repeated(LineSource::LongestLine - 2, 'x')},
                     {1}},
        LongLineCase{"SettingsCrsBeforeTheLineFeedAreNoText",
                     Longest + repeated(100000, '\r') + "\nnext",
                     Settings,
                     {Longest, "next"},
                     {}},
        LongLineCase{"SettingsTextAfterACr",
                     repeated(LineSource::LongestLine - 1, 'x') + "\ry\nnext",
                     Settings,
                     {repeated(LineSource::LongestLine - 1, 'x') + "\r", "next"},
                     {1}}),
    test::CaseName());

TEST(LineSource, DevicesAreNoFiles) {
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        LineSource source;
        const Status status = source.open(device, LineSource::CtrlZ::EndsTheFile);
        EXPECT_FALSE(status.isOk()) << device;
        EXPECT_EQ(status.message(), std::string(device) + ": is a device, not a file");
        std::string line;
        EXPECT_FALSE(source.next(line));
    }
}

// A FIFO is a list like a file (a list may be produced as it is read), and a long
// line through it is cut like one in a file.
TEST(LineSource, FifoWithAWriterIsReadLikeAFile) {
    TempFolder folder;
    const std::filesystem::path fifo = folder / "list.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string longLine(3 * LineSource::LongestLine, 'z');
    // The writer must have the FIFO open before the list is read, or the list reads
    // as empty; opening it for writing waits for a reader, which `holder` is.
    const int holder = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    std::promise<void> opened;
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        opened.set_value();
        out << "first\r\n" << longLine << "\r\nlast\r\n";
    });
    opened.get_future().wait();
    LineSource source;
    ASSERT_TRUE(source.open(fifo, LineSource::CtrlZ::EndsTheFile).isOk());
    ::close(holder);
    std::vector<std::string> lines;
    std::vector<bool> cut;
    std::string line;
    while (source.next(line)) {
        lines.push_back(line);
        cut.push_back(source.lineCut());
    }
    writer.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"first", longLine.substr(0, LineSource::LongestLine),
                                               "last"}));
    EXPECT_EQ(cut, (std::vector<bool>{false, true, false}));
}

TEST(LineSource, FolderAndMissingFileDoNotOpen) {
    TempFolder folder;
    folder.write("sub/file", "x");
    LineSource source;
    Status folderStatus = openAs(source, folder / "sub", List);
    EXPECT_FALSE(folderStatus.isOk());
    EXPECT_EQ(folderStatus.reason(), "Is a directory");
    Status missing = openAs(source, folder / "nothing", List);
    EXPECT_FALSE(missing.isOk());
    EXPECT_EQ(missing.reason(), "No such file or directory");
    std::string line;
    EXPECT_FALSE(source.next(line));
}

// A page takes its list's digest from its own reading: whatever the lines leave out (a
// byte 26 and what follows it, the bytes 26 of a lenient list, the rest of a cut line)
// and wherever the reader stops, the digest is of every byte of the file.
TEST(LineSource, TheDigestOfAReadingIsTheDigestOfTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
        Kind kind;
        size_t linesRead;  // then the reader stops; SIZE_MAX: all
    };
    const std::string many = [] {
        std::string text;
        for (int i = 0; i < 20000; ++i) {
            text += "FILE" + std::to_string(i) + ".ZIP  A file\r\n";
        }
        return text;
    }();
    const std::string after(200 * 1024, 'a');
    const Case cases[] = {
        {"empty", "", Kind::List, SIZE_MAX},
        {"lines across read buffers", many, Kind::List, SIZE_MAX},
        {"a byte 26 with more after it than one read", "A.ZIP x\r\n\x1a" + after, Kind::List,
         SIZE_MAX},
        {"bytes 26 left out of a lenient list", "A\x1a.ZIP\r\n\x1a\x1a" + after + "\x1a",
         Kind::LenientList, SIZE_MAX},
        {"a cut line", std::string(3 * LineSource::LongestLine, 'z') + "\r\nlast\r\n", Kind::List,
         SIZE_MAX},
        {"the reader stops after a line", many, Kind::List, 1},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("list", c.bytes);
        DigestValue whole;
        ASSERT_TRUE(digestOfFile(folder / "list", whole));
        LineSource source;
        ASSERT_TRUE(openAs(source, folder / "list", c.kind).isOk());
        source.digestBytes();
        std::string line;
        for (size_t read = 0; read < c.linesRead && source.next(line); ++read) {
        }
        EXPECT_EQ(source.bytesDigest(), whole);
    }
}

// Once the reading found the file's end, bytes added later are none of the reading's:
// a digest of them would stand for a page made without them.
TEST(LineSource, TheDigestEndsWhereTheReadingFoundTheEnd) {
    TempFolder folder;
    folder.write("list", "A.ZIP one\r\nB.ZIP two\r\n");
    DigestValue read;
    ASSERT_TRUE(digestOfFile(folder / "list", read));
    LineSource source;
    ASSERT_TRUE(openAs(source, folder / "list", Kind::List).isOk());
    source.digestBytes();
    std::string line;
    while (source.next(line)) {
    }
    std::ofstream(folder / "list", std::ios::app) << "C.ZIP three\r\n";
    EXPECT_EQ(source.bytesDigest(), read);

    LineSource undigested;
    ASSERT_TRUE(openAs(undigested, folder / "list", Kind::List).isOk());
    while (undigested.next(line)) {
    }
    EXPECT_EQ(undigested.bytesDigest(), std::nullopt);
}

// A list read for its totals and then for its entries is read again through the one
// descriptor: from its first line as a fresh open reads it (the byte 26 ending the text
// again, numbered from 1), with a digest of the second reading alone, and the file a
// rename put in its place unread.
TEST(LineSource, RewindReadsTheSameFileAgainFromItsStart) {
    TempFolder folder;
    const std::string bytes = "A.ZIP one\r\n" + std::string(70 * 1024, 'x') + "\r\nB\x1a" + "C\r\n";
    folder.write("list", bytes);
    DigestValue whole;
    ASSERT_TRUE(digestOfFile(folder / "list", whole));
    LineSource source;
    ASSERT_TRUE(openAs(source, folder / "list", Kind::List).isOk());
    const auto readAll = [&source] {
        std::vector<std::string> lines;
        for (std::string line; source.next(line);) {
            lines.push_back(line);
        }
        return lines;
    };
    source.digestBytes();
    std::string line;
    ASSERT_TRUE(source.next(line));
    std::vector<std::string> first = readAll();
    first.insert(first.begin(), line);
    source.readPastCtrlZ();
    EXPECT_EQ(readAll(), std::vector<std::string>{"C"});
    EXPECT_EQ(source.bytesDigest(), whole);

    folder.write("other", "D.ZIP four\r\n");
    std::filesystem::rename(folder / "other", folder / "list");
    ASSERT_TRUE(source.rewind());
    source.digestBytes();
    EXPECT_EQ(readAll(), first);
    EXPECT_EQ(source.lineNumber(), first.size());
    EXPECT_TRUE(source.endedAtCtrlZ());
    EXPECT_EQ(source.bytesDigest(), whole);
}

// A FIFO cannot be read twice: it stays where it is.
TEST(LineSource, AFifoDoesNotRewind) {
    TempFolder folder;
    const std::filesystem::path fifo = folder / "list.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    LineSource source;
    ASSERT_TRUE(source.open(fifo, LineSource::CtrlZ::EndsTheFile).isOk());
    EXPECT_FALSE(source.rewind());
    LineSource closed;
    EXPECT_FALSE(closed.rewind());
}

}  // namespace
}  // namespace kolvane
