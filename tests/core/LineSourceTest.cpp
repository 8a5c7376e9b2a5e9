#include "core/text/LineSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/TestFiles.h"
#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;
using test::TempFolder;

std::vector<std::string> readAll(const TempFolder& folder, std::string_view bytes,
                                 LineSource::CtrlZ ctrlZ) {
    folder.write("list", bytes);
    LineSource source;
    EXPECT_TRUE(source.open(folder / "list", ctrlZ).isOk());
    std::vector<std::string> lines;
    std::string line;
    while (source.next(line)) {
        lines.push_back(line);
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    LineSource::CtrlZ ctrlZ;
    std::vector<std::string> lines;
};

class LineSourceLines : public testing::TestWithParam<LineCase> {};

TEST_P(LineSourceLines, SplitsAsDosAndUnixToolsWrite) {
    TempFolder folder;
    EXPECT_EQ(readAll(folder, GetParam().bytes, GetParam().ctrlZ), GetParam().lines);
}

constexpr auto Text = LineSource::CtrlZ::IsText;
constexpr auto List = LineSource::CtrlZ::EndsTheFile;

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSourceLines,
    testing::Values(
        LineCase{"Empty", "", Text, {}}, LineCase{"CrLf", "a\r\nb\r\n", Text, {"a", "b"}},
        LineCase{"LineFeedOnly", "a\nb\n", Text, {"a", "b"}},
        LineCase{"CarriageReturnOnly", "a\rb\r", Text, {"a", "b"}},
        LineCase{"Mixed", "a\r\nb\nc\rd", Text, {"a", "b", "c", "d"}},
        LineCase{"LastLineWithoutEnd", "a\r\nlast", Text, {"a", "last"}},
        LineCase{"EmptyLinesKept", "\r\n\r\nx\r\n", Text, {"", "", "x"}},
        LineCase{"CrCrLfIsTwoLines", "a\r\r\nb", Text, {"a", "", "b"}},
        LineCase{"CtrlZEndsList",
                 "a\r\nb\x1a"
                 "c\r\nd\r\n",
                 List,
                 {"a", "b"}},
        LineCase{"CtrlZAloneAtEnd", "a\r\n\x1a", List, {"a"}},
        LineCase{"CtrlZInSettingsIsText",
                 "a\x1a"
                 "b\r\n",
                 Text,
                 {"a\x1a"
                  "b"}},
        LineCase{"NulBytesAreText", std::string("a\0b\r\n", 5), List, {std::string("a\0b", 3)}}),
    test::CaseName());

TEST(LineSource, LinesAcrossReadBuffers) {
    TempFolder folder;
    // The CR of the first line ends one read buffer and its LF starts the next.
    std::string first(64 * 1024 - 1, 'x');
    std::string longLine(300 * 1024, 'y');
    std::string bytes = first + "\r\n" + longLine + "\nend";
    EXPECT_EQ(readAll(folder, bytes, List), (std::vector<std::string>{first, longLine, "end"}));
}

TEST(LineSource, FolderAndMissingFileDoNotOpen) {
    TempFolder folder;
    folder.write("sub/file", "x");
    LineSource source;
    Status folderStatus = source.open(folder / "sub", List);
    EXPECT_FALSE(folderStatus.isOk());
    EXPECT_EQ(folderStatus.reason(), "Is a directory");
    Status missing = source.open(folder / "nothing", List);
    EXPECT_FALSE(missing.isOk());
    EXPECT_EQ(missing.reason(), "No such file or directory");
    std::string line;
    EXPECT_FALSE(source.next(line));
}

}  // namespace
}  // namespace kolvane
