// The real lists of public boards, each read as examples/real-lists.ini says, on a
// board whose files folders hold the files the lists name: the pages must give those
// files and no others, with links that name files that are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "core/run/GenerationRun.h"
#include "core/text/TextCodec.h"
#include "tests/support/FileText.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::ScriptedOperator;
using test::TempFolder;

// One area of the board: its list file, the layout letter the board is given for it, and the file
// names its page must show.
struct RealList {
    std::string area;
    std::string letter;
    std::string listFile;
    std::vector<std::string> files;
};

// Reads the table of expected files. Blank lines and lines starting with # are skipped; a line
// such as "= area A list.txt" opens a list, and each line after it is one file name of that list.
// The first such line must come before any file name, as names go to the latest list.
std::vector<RealList> expectedFiles() {
    std::ifstream table(std::filesystem::path(KOLVANE_REAL_LISTS_TABLE));
    std::vector<RealList> lists;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.starts_with("= ")) {
            std::istringstream fields(line.substr(2));
            RealList list;
            // Split at blanks, so none of the three fields may hold one. File names are taken as
            // whole lines and may.
            fields >> list.area >> list.letter >> list.listFile;
            lists.push_back(list);
        } else {
            lists.back().files.push_back(line);
        }
    }
    return lists;
}

// The page's text as the browser shows it: references and escapes undone, UTF-8.
std::string shown(std::string_view page) {
    std::string text;
    for (size_t i = 0; i < page.size(); ++i) {
        // In &#233; the digits start two characters after the & and end before the semicolon, so
        // 233 is read and é appended. Only decimal references are understood, the form the pages
        // use.
        if (page[i] == '&' && page.substr(i).starts_with("&#")) {
            const size_t end = page.find(';', i);
            appendUtf8(text, static_cast<char32_t>(
                                 std::stoul(std::string(page.substr(i + 2, end - i - 2)))));
            i = end;
            continue;
        }
        static const std::pair<std::string_view, char> escapes[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
        bool escaped = false;
        for (const auto& [escape, character] : escapes) {
            if (page.substr(i).starts_with(escape)) {
                text += character;
                // One less than the length, because the loop adds the last step. The text is gone
                // through once, so &amp;lt; is shown as &lt; and not undone a second time.
                i += escape.size() - 1;
                escaped = true;
                break;
            }
        }
        if (!escaped) {
            text += page[i];
        }
    }
    return text;
}

// Turns each % and its two hex digits back into a byte: in a%23b, 23 is 35, the character #. A %
// with fewer than two characters after it is kept as it stands.
std::string percentDecoded(std::string_view target) {
    std::string name;
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '%' && i + 2 < target.size()) {
            name += static_cast<char>(std::stoi(std::string(target.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            name += target[i];
        }
    }
    return name;
}

std::string pageFile(int number) {
    const std::string digits = std::to_string(number);
    // Pads to three digits, 7 giving 007.html. The number must stay below 1000, or the count of
    // zeros would wrap around.
    return std::string(3 - digits.size(), '0') + digits + ".html";
}

struct PageEntry {
    std::string link;  // the file the link names
    std::string name;  // as the page shows it
    std::string description;
};

// Finds the entries of a page by their fixed markup. An entry has two links to the same file, and
// only the one directly followed by the name in bold is taken, so each entry counts once.
std::vector<PageEntry> entriesOf(const std::string& page, const std::string& virtualPath) {
    const std::string linkStart = "<A HREF=\"";
    const std::string nameStart = "\"><FONT FACE=ARIAL SIZE=3><B>";
    const std::string descriptionStart = "<PRE><center>\r\n";
    std::vector<PageEntry> entries;
    for (size_t at = page.find(linkStart); at != std::string::npos;
         at = page.find(linkStart, at + 1)) {
        const size_t link = at + linkStart.size();
        const size_t linkEnd = page.find('"', link);
        if (page.compare(linkEnd, nameStart.size(), nameStart) != 0) {
            continue;  // the first of the entry's two links
        }
        const std::string target = page.substr(link, linkEnd - link);
        EXPECT_TRUE(target.starts_with(virtualPath)) << target;
        const size_t name = linkEnd + nameStart.size();
        // Searched from the name onwards, so each entry needs a description block of its own;
        // without one, that of the next entry would be found.
        const size_t description = page.find(descriptionStart, name) + descriptionStart.size();
        // A link is undone in two steps: a%23b&amp;c.zip first gives a#b&amp;c.zip, then
        // a#b&c.zip. Of the description only the first line is kept.
        entries.push_back(
            {shown(percentDecoded(target.substr(virtualPath.size()))),
             shown(page.substr(name, page.find("</B>", name) - name)),
             shown(page.substr(description, page.find("\r\n", description) - description))});
    }
    return entries;
}

// The first description of each list, as the list writes it: where it starts, and
// its letters beyond ASCII.
const std::map<std::string, std::string> FirstDescriptions = {
    {"aminet-amiga", "4D-BBS Ser II Version 1.20D "},
    {"cpm", "Corrected 256K Kaypro RAM circuit"},
    {"expanding", "{THP}'s One Liners Door v1.4b (3-25-92) Door"},
    {"gus", "**ZONE 66**  Add-on Gravis Ultrasound"},
    {"night-owl", "Wolfenstein 3-D - Shareware demo version "},
    {"gutenberg", "Readme for Project Gutenberg "},
    {"russian", "80386 processor manual (Russian)"},
    {"temperature",
     "\xd0\x9e\xd1\x82\xd0\xba\xd1\x80\xd0\xbe\xd0\xb9\xd1\x82\xd0\xb5 "
     "\xd1\x82\xd0\xb5\xd1\x80\xd0\xbc\xd0\xb8\xd0\xbd\xd0\xb0\xd0\xbb"},
    {"qa", "Templates for Issues and Pull requests. https://"},
};

// SetUp builds the board and run() writes its pages. The tests then number the pages from 1 in the
// order of lists, just as SetUp does, so that order ties each page to its list.
class RealLists : public testing::Test {
protected:
    void SetUp() override {
        samples = KOLVANE_REAL_SAMPLES;
        // Without the samples the tests are skipped, not failed; GTEST_SKIP leaves SetUp here and
        // the test body does not run.
        if (!std::filesystem::is_directory(samples)) {
            GTEST_SKIP() << "no real samples at " << samples;
        }
        lists = expectedFiles();
        test::TestBoard board{.settings = {{"Real boards", "http://bbs.example",
                                            "sysop@bbs.example", "site\\", "none"}}};
        int number = 1;
        for (const RealList& list : lists) {
            test::TestArea& area = board.areas.emplace_back(
                test::TestArea{.name = list.area,
                               .listPath = "real\\" + list.listFile,
                               .layout = list.letter,
                               .virtualPath = "/files/" + list.area + "/",
                               .page = pageFile(number++),
                               .list = test::readFile(samples / list.listFile)});
            for (const std::string& file : list.files) {
                // Puts each expected file into the area's files folder, where the links are later
                // looked up.
                area.files.push_back("files\\" + list.area + "\\" + file);
            }
        }
        board.write(app.path());
        // Writing a file into it makes the web root folder exist before the run.
        app.write("site/.keep", "");
    }

    // A failed ASSERT here ends only this function; the test that called it goes on.
    void run() {
        ScriptedOperator recorder(test::questionScript({MessageAnswer::No}));
        RunSetup setup;
        setup.appFolder = app.path();
        ProgramSettings settings;
        settings.siteName = "Real boards";
        settings.webRoot = "site\\";
        const RunOutcome outcome = GenerationRun(recorder, setup).run(PageOptions{}, settings);
        // A question without a scripted answer is recorded, so an unexpected one shows up here by
        // its text.
        EXPECT_EQ(recorder.record.unscripted, std::vector<std::string>{}) << "unscripted questions";
        ASSERT_EQ(outcome.end, RunOutcome::End::Finished);
        ASSERT_TRUE(outcome.allWritten());
    }

    std::filesystem::path samples;
    std::vector<RealList> lists;
    TempFolder app;
};

TEST_F(RealLists, EachReadAsItsSysopWouldGivesItsFilesAndLinksThatAnswer) {
    // The only difference from the other test's board, and it must be there before the run.
    std::filesystem::copy_file(KOLVANE_REAL_LISTS_READING, app / "lists.ini");
    run();
    int number = 1;
    size_t allFiles = 0;
    size_t allWrong = 0;
    for (const RealList& list : lists) {
        const std::string page = "site/" + pageFile(number++);
        const std::vector<PageEntry> entries =
            entriesOf(app.read(page), "/files/" + list.area + "/");

        // A multiset, because a list may name a file twice and then needs two entries.
        std::multiset<std::string> expected(list.files.begin(), list.files.end());
        size_t bogus = 0;
        for (const PageEntry& entry : entries) {
            // The link names the file as it is on disk; the name on the page as listed.
            EXPECT_TRUE(std::filesystem::exists(app / "files" / list.area / entry.link))
                << list.area << ": " << entry.link;
            EXPECT_EQ(entry.name, entry.link) << list.area;
            if (const auto found = expected.find(entry.name); found != expected.end()) {
                // Erasing by iterator takes out a single copy; erasing by value would drop all of
                // them and hide a missing duplicate.
                expected.erase(found);
            } else {
                ++bogus;
            }
        }
        // What no entry has used up.
        const size_t missed = expected.size();
        std::cout << list.area << ": " << list.files.size() << " files, " << entries.size()
                  << " entries, " << bogus << " bogus, " << missed << " missed\n";
        // At most one in a hundred may be wrong: 250 files allow two, and fewer than 100 allow
        // none. A misread name counts twice, once as bogus and once as missed.
        EXPECT_LE((bogus + missed) * 100, list.files.size()) << list.area;
        allFiles += list.files.size();
        allWrong += bogus + missed;

        // Areas without a line in the table above are not checked for their description.
        if (const auto first = FirstDescriptions.find(list.area);
            first != FirstDescriptions.end()) {
            ASSERT_FALSE(entries.empty()) << list.area;
            EXPECT_TRUE(entries[0].description.starts_with(first->second))
                << list.area << ": " << entries[0].description;
        }
    }
    // Counted from the table, not from the pages, so a table cut short cannot pass unnoticed.
    EXPECT_EQ(allFiles, 994u);
    std::cout << "all: " << allFiles << " files, " << allWrong << " bogus or missed\n";
}

// What the same board gives without lists.ini, for the figures beside the ones above.
TEST_F(RealLists, ReadByTheirColumnsAloneManyEntriesAreNoFiles) {
    run();
    int number = 1;
    size_t entries = 0;
    size_t files = 0;
    for (const RealList& list : lists) {
        const std::string page = "site/" + pageFile(number++);
        // Only the number of entries matters here; their names are not compared.
        entries += entriesOf(app.read(page), "/files/" + list.area + "/").size();
        files += list.files.size();
    }
    std::cout << "read by their columns: " << files << " files, " << entries << " entries\n";
    // More than a tenth too many: with 994 files, 994 / 10 is 99, so there must be over 1093
    // entries. This shows that lists.ini makes a difference in the test above.
    EXPECT_GT(entries, files + files / 10);
}

}  // namespace
}  // namespace kolvane
