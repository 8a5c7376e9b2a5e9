// What the list reader tells the site of every entry besides writing the page.
#include <gtest/gtest.h>

#include "core/site/AreaPage.h"
#include "tests/support/FileText.h"
#include "tests/support/ListLine.h"
#include "tests/support/StringFile.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::extendedLine;
using test::TempFolder;

// One line per call: "number|name|size|date|description", "+text".
class RecordingSink final : public EntrySink {
public:
    void entry(const ListedEntry& e) override {
        told.push_back(std::to_string(e.number) + "|" + std::string(e.name) + "|" +
                       std::string(e.sizeField) + "|" + std::string(e.dateText) + "|" +
                       std::string(e.description));
    }
    void continuation(std::string_view text) override { told.push_back("+" + std::string(text)); }

    std::vector<std::string> told;
};

class EntrySinkTest : public testing::Test {
protected:
    std::vector<std::string> read(std::string_view listBytes, ListFormat format) {
        folder.write("list.bbs", listBytes);
        area.format = format;
        area.entrySink = &sink;
        LineSource list;
        EXPECT_TRUE(list.open(folder / "list.bbs", LineSource::CtrlZ::EndsTheFile).isOk());
        test::StringFile file;
        PageWriter writer(file);
        AreaPage().writeAreaEntries(list, writer, area);
        return sink.told;
    }

    const AreaFiles& files(bool withDetails) {
        EXPECT_TRUE(AreaFiles::read(folder / "files", withDetails, areaFiles).isOk());
        area.files = &areaFiles;
        return areaFiles;
    }

    TempFolder folder;
    AreaListing area{"/f/", std::nullopt, false, U'.', {}, nullptr, nullptr};
    AreaFiles areaFiles;
    RecordingSink sink;
};

TEST_F(EntrySinkTest, EntriesByTheColumnsWithTheirContinuationsUpToABlankLine) {
    const std::string continued = std::string(31, ' ') + "| second line";
    EXPECT_EQ(read(crlfLines({extendedLine("GAME1.ZIP", "123456", "2026-12-15", "A game"),
                              continued, extendedLine("TOOL.ZIP", "", "", "Undated"), "", continued,
                              extendedLine("CAF\x90.ZIP", "10", "01-Sep-97", "Caf\x82")}),
                   ListFormat::Extended),
              (std::vector<std::string>{"1|game1.zip| 123456|2026-12-15|a game", "+ second line",
                                        "2|tool.zip|       |          |undated",
                                        // A continuation after a blank line belongs to no entry.
                                        "3|caf\xc3\xa9.zip|     10|01-sep-97 |caf\xc3\xa9"}));
}

// Read leniently an entry's continuations go on after a blank line, but not after a
// line of text of the page between them, a title or a rule: the page shows them under it.
TEST_F(EntrySinkTest, LenientContinuationsEndAtALineOfText) {
    area.reading.read = ReadMode::Lenient;
    EXPECT_EQ(read(crlfLines({extendedLine("GAME1.ZIP", "10", "01-Sep-97", "A game"), "  | two", "",
                              "  | three", "TITLE.ZIP    Not a file", "  | of the title",
                              extendedLine("TOOL.ZIP", "5", "01-Sep-97", "Tool"), "-----",
                              "  after the rule"}),
                   ListFormat::Extended),
              (std::vector<std::string>{"1|game1.zip|     10|01-sep-97|a game", "+ two", "+ three",
                                        "2|tool.zip|      5|01-sep-97|tool"}));
}

TEST_F(EntrySinkTest, NormalListsHaveNoSizeOrDate) {
    EXPECT_EQ(read(crlfLines({"GAME1.ZIP    A game", " +two levels"}), ListFormat::Normal),
              (std::vector<std::string>{"1|game1.zip|||a game", "+two levels"}));
}

TEST_F(EntrySinkTest, SizesAndDatesFromTheFilesFolder) {
    folder.write("files/GAME1.ZIP", std::string(1500, 'x'));
    folder.write("files/tool.zip", "abc");
    const std::string game = test::fileDate(folder / "files/GAME1.ZIP");
    const std::string list = crlfLines({extendedLine("GAME1.ZIP", "n/a", "", "A game"),
                                        extendedLine("TOOL.ZIP", "12", "01-Sep-97", "Tool"),
                                        extendedLine("GONE.ZIP", "99", "", "Not there")});

    files(true);
    area.reading.details = DetailSource::Disk;
    EXPECT_EQ(read(list, ListFormat::Extended),
              (std::vector<std::string>{"1|game1.zip|1500|" + game + "|a game",
                                        // What the list gives stays, as on the page.
                                        "2|tool.zip|     12|01-sep-97 |tool",
                                        "3|gone.zip|     99|          |not there"}));

    // Sizes come from the files only with details from disk; a missing date comes
    // from the file wherever the folder was read with them.
    sink.told.clear();
    area.reading.details = DetailSource::List;
    EXPECT_EQ(read(list, ListFormat::Extended),
              (std::vector<std::string>{"1|game1.zip|    n/a|" + game + "|a game",
                                        "2|tool.zip|     12|01-sep-97 |tool",
                                        "3|gone.zip|     99|          |not there"}));
}

TEST_F(EntrySinkTest, HiddenEntriesAndTheirContinuationsAreNotTold) {
    folder.write("files/game1.zip", "");
    files(false);
    area.reading.missing = MissingFile::Hide;
    EXPECT_EQ(read(crlfLines({"GONE.ZIP     Not there", " +its line", "GAME1.ZIP    A game",
                              " +two levels"}),
                   ListFormat::Normal),
              (std::vector<std::string>{"1|game1.zip|||a game", "+two levels"}));
}

}  // namespace
}  // namespace kolvane
