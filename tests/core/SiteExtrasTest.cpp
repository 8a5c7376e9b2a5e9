// The site's extras through whole runs: what the index and area pages gain, and the
// files written beside them, on a board whose dates lie around the run's date.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/support/NamedCases.h"

#include "core/run/GenerationRun.h"
#include "core/site/NewFilesFeed.h"
#include "core/site/NewFilesPage.h"
#include "core/site/WebText.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FifoWriter.h"
#include "tests/support/FileText.h"
#include "tests/support/ListLine.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::extendedLine;
using test::PrintTo;
using test::TempFolder;

// Thirty-one blanks and a bar carry on the entry above. The second line joins the description
// after a line feed, or after a blank in the search index.
const std::string Continued = std::string(31, ' ') + "| with a second line";

// A missing part gives npos, the greatest size_t. In a chain of EXPECT_LT any part but the last
// fails the chain when it is missing, so the tests check the last one against npos by itself.
size_t at(const std::string& text, std::string_view part) {
    return text.find(part);
}

class SiteExtrasTest : public testing::Test {
protected:
    // The same settings go into the board's files and into `settings`, which run() hands to the
    // GenerationRun. The site URL stays empty unless a test sets it.
    void SetUp() override {
        settings.siteName = "Night Owl BBS";
        settings.siteUrl = "";
        settings.webmasterEmail = "sysop@owl.example";
        settings.webRoot = "www";
        test::TestBoard{.settings = {{"Night Owl BBS", "", "sysop@owl.example", "www", ""}},
                        .areaBase = false}
            .write(app.path());
        // The listings compared in the tests begin with this file, so a run that emptied the web
        // root would be noticed.
        app.write("www/.keep", "");
    }

    // The board of most tests; the run's date is 2026-12-22.
    void board() {
        // Games names no page and gets 001.html. The list of Gone is not written by this function,
        // which makes it an area whose list cannot be read.
        test::writeAreas(app.path(), {{.name = "Games",
                                       .listPath = "games.bbs",
                                       .layout = "E",
                                       .virtualPath = "/files/games/"},
                                      {.name = "Tools",
                                       .listPath = "tools.bbs",
                                       .virtualPath = "/files/tools/",
                                       .page = "002.html"},
                                      {.name = "Gone",
                                       .listPath = "missing.bbs",
                                       .layout = "E",
                                       .virtualPath = "/files/gone/",
                                       .page = "003.html"},
                                      {.name = "Docs",
                                       .listPath = "docs.bbs",
                                       .layout = "E",
                                       .virtualPath = "/files/docs/",
                                       .page = "004.html"}});
        // With seven days the window reaches back to the 15th, so EDGE.ZIP lies just inside it.
        // FUTURE.ZIP is dated after the run and NODATE.ZIP not at all, and neither is new. The
        // sizes add up to 1000 + 2000 + 3000 + 500 + 400 = 6,900, the number the totals tests
        // expect.
        app.write(
            "games.bbs",
            crlfLines({extendedLine("NEW1.ZIP", "1000", "12-20-26", "A \"fresh\" game <b>"),
                       Continued, extendedLine("EDGE.ZIP", "2000", "2026-12-15", "Seven days old"),
                       extendedLine("OLD.ZIP", "3000", "01-Sep-97", "Old one"),
                       extendedLine("FUTURE.ZIP", "500", "12-30-26", "From the future"),
                       extendedLine("NODATE.ZIP", "400", "", "Undated")}));
        // A line of name and description only: the area counts one file but has no bytes and no
        // newest date to show.
        app.write("tools.bbs", crlfLines({"TOOL.ZIP     A tool"}));
        // DAY8.ZIP lies one day outside the seven-day window and TODAY.ZIP on its last day. Their
        // sizes make the 11 bytes of the area's totals. The dates are written in different ways on
        // purpose of the reading: a month by name here, points there.
        app.write("docs.bbs", crlfLines({extendedLine("DAY8.ZIP", "10", "14-dec-26", "Eight days"),
                                         extendedLine("TODAY.ZIP", "1", "22.12.26", "Of today")}));
    }

    // Reads `extras`, `settings` and `fileSystem` afresh at each call, so a test changes them
    // between runs. The web root is not emptied, so a second run meets the pages of the first.
    // Each run gets a new operator whose script holds a single No, and a question beyond it fails
    // the test.
    RunOutcome run() {
        recorder =
            std::make_unique<test::ScriptedOperator>(test::questionScript({MessageAnswer::No}));
        RunSetup setup;
        setup.appFolder = app.path();
        setup.fileSystem = fileSystem;
        setup.extras = extras;
        // The day is fixed, since the windows and the generated dates in the expected texts would
        // otherwise move with the clock.
        setup.today = readIsoDate("2026-12-22");
        const RunOutcome outcome = GenerationRun(*recorder, setup).run(options, settings);
        EXPECT_EQ(recorder->record.unscripted, std::vector<std::string>{})
            << "unscripted questions";
        return outcome;
    }

    TempFolder app;
    ProgramSettings settings;
    PageOptions options;
    SiteExtras extras;
    // Not owned. Tests point it at a file system local to their body, which is gone once the body
    // ends, so a TearDown must not use it.
    FileSystem* fileSystem = &FileSystem::system();
    std::unique_ptr<test::ScriptedOperator> recorder;
};

TEST_F(SiteExtrasTest, NoneChosenWritesOnlyThePages) {
    board();
    // An unreadable list does not count against allWritten(): the page of Gone is still written,
    // as the listing shows.
    ASSERT_TRUE(run().allWritten());
    EXPECT_EQ(app.listing("www"), ".keep 001.html 002.html 003.html 004.html idxfilebase.html");
    // The word would come in with the totals, as in "5 files", and with the link to newfiles.html.
    EXPECT_EQ(app.read("www/idxfilebase.html").find("files"), std::string::npos);
}

TEST_F(SiteExtrasTest, AreaPagesChangeOnlyWithTotals) {
    board();
    ASSERT_TRUE(run().allWritten());
    const std::string plain = app.read("www/001.html");
    // Every extra but the totals, which are the first member; the second is the number of days.
    extras = SiteExtras{false, 7, true, true};
    ASSERT_TRUE(run().allWritten());
    EXPECT_EQ(app.read("www/001.html"), plain);

    extras.totals = true;
    ASSERT_TRUE(run().allWritten());
    const std::string withTotals = app.read("www/001.html");
    const std::string heading = "<h1>Games</h></center>\r\n";
    // The newest date is that of FUTURE.ZIP: the totals take in dates after the run's day, which
    // the new files leave out.
    const std::string line = "<center>5 files, 6,900 bytes, newest 2026-12-30</center>";
    // The offset just behind the heading, where the totals line has to begin. The two characters
    // added to its length below are its CRLF.
    const size_t under = at(withTotals, heading) + heading.size();
    EXPECT_EQ(withTotals.substr(under, line.size() + 2), line + "\r\n");
    // Apart from the line, the page is the plain one.
    EXPECT_EQ(withTotals.substr(0, under) + withTotals.substr(under + line.size() + 2), plain);
}

TEST_F(SiteExtrasTest, AnUnchangedAreaLeavesItsPageWithTotalsUntouched) {
    board();
    extras.totals = true;
    ASSERT_TRUE(run().allWritten());
    // A page that is written anew is another file with another inode, even if its text is the
    // same. An unchanged inode therefore shows that the page was left alone, which comparing the
    // text could not.
    const auto inode = [&](const char* page) {
        struct stat info {};
        EXPECT_EQ(::stat((app / "www" / page).c_str(), &info), 0);
        return info.st_ino;
    };
    const ino_t games = inode("001.html");
    const ino_t docs = inode("004.html");
    const std::string docsPage = app.read("www/004.html");
    // Only this list changes, from five entries to one, so the page of Games has to be replaced
    // while that of Docs has no reason to be.
    app.write("games.bbs", crlfLines({extendedLine("NEW1.ZIP", "1000", "12-20-26", "A game")}));
    ASSERT_TRUE(run().allWritten());
    EXPECT_EQ(inode("004.html"), docs);
    EXPECT_EQ(app.read("www/004.html"), docsPage);
    // A page whose totals changed is a new one, with the new totals.
    EXPECT_NE(inode("001.html"), games);
    EXPECT_NE(app.read("www/001.html").find("<center>1 file, 1,000 bytes, newest 2026-12-20"),
              std::string::npos);
}

// A list that can be read only once is counted for its totals line and written from
// what was read: the page is the one of the same list in a file.
TEST_F(SiteExtrasTest, AListReadOnlyOnceGetsItsTotalsLineAndItsEntries) {
    board();
    extras.totals = true;
    ASSERT_TRUE(run().allWritten());
    const std::string fromFile = app.read("www/001.html");
    const std::string text = app.read("games.bbs");
    // mkfifo fails on a name that is already taken, so the plain file has to go first.
    std::filesystem::remove(app / "games.bbs");
    ASSERT_EQ(::mkfifo((app / "games.bbs").c_str(), 0644), 0);
    {
        // Opening a FIFO for reading waits for a writer, so the writer has to exist before the run
        // starts and live until it is over. What has been read from the FIFO cannot be read a
        // second time, neither for counting nor for writing.
        test::FifoWriter writer(app / "games.bbs", text);
        ASSERT_TRUE(run().allWritten());
    }
    // Makes sure that the page compared below has a totals line at all; two pages without one
    // would be equal too.
    EXPECT_NE(at(fromFile, "<center>5 files, 6,900 bytes, newest 2026-12-30</center>"),
              std::string::npos);
    EXPECT_EQ(app.read("www/001.html"), fromFile);
}

TEST_F(SiteExtrasTest, TotalsOnTheIndexPage) {
    board();
    extras.totals = true;
    ASSERT_TRUE(run().allWritten());
    const std::string index = app.read("www/idxfilebase.html");
    // The lines are looked for as one text, so they must follow each other with nothing between
    // them. The last adds up the areas: 5 + 1 + 2 files, and 6,900 + 11 bytes. Tools adds a file
    // but no bytes, and Gone adds nothing.
    EXPECT_NE(
        at(index,
           crlfLines({
               R"(<b><a href="001.html">Games</a></b> (5 files, 6,900 bytes, newest 2026-12-30)<br>)",
               R"(<b><a href="002.html">Tools</a></b> (1 file)<br>)",
               // A list that cannot be read has no totals to show.
               R"(<b><a href="003.html">Gone</a></b><br>)",
               R"(<b><a href="004.html">Docs</a></b> (2 files, 11 bytes, newest 2026-12-22)<br>)",
               "<br><b>All areas: 8 files, 6,911 bytes, newest 2026-12-30</b><br>",
           })),
        std::string::npos)
        << index;
    EXPECT_EQ(at(index, "newfiles.html"), std::string::npos);
    EXPECT_EQ(at(index, "search.js"), std::string::npos);
}

TEST_F(SiteExtrasTest, NewFilesAreThoseWithinTheDaysNewestFirstByArea) {
    board();
    extras.newFilesDays = 7;
    ASSERT_TRUE(run().allWritten());
    const std::string page = app.read("www/newfiles.html");
    // The sections keep the order of the areas: Games comes before Docs although today.zip is
    // newer than both new files of Games.
    const size_t games = at(page, R"(<h2><a href="001.html">Games</a></h2>)");
    const size_t new1 = at(page, R"(<A HREF="/files/games/new1.zip">)");
    const size_t edge = at(page, R"(<A HREF="/files/games/edge.zip">)");
    const size_t docs = at(page, R"(<h2><a href="004.html">Docs</a></h2>)");
    const size_t today = at(page, R"(<A HREF="/files/docs/today.zip">)");
    ASSERT_NE(today, std::string::npos) << page;
    EXPECT_LT(games, new1);
    EXPECT_LT(new1, edge);
    EXPECT_LT(edge, docs);
    EXPECT_LT(docs, today);
    // Files without a date are not taken as new, and an area with no new file gets no heading,
    // hence the two area names in the list.
    for (const char* notNew :
         {"old.zip", "future.zip", "nodate.zip", "day8.zip", "tool.zip", "Tools", "Gone"}) {
        EXPECT_EQ(at(page, notNew), std::string::npos) << notNew;
    }
    // The anchor is the entry's number between two blanks, which the link has to write as %20.
    EXPECT_NE(at(page, R"(<A HREF="001.html#%201%20">Entry</A>)"), std::string::npos);
    EXPECT_NE(at(page, R"(<A HREF="001.html#%202%20">Entry</A>)"), std::string::npos);
    EXPECT_NE(at(page, "<PRE>a &quot;fresh&quot; game &lt;b&gt;\nwith a second line</PRE>"),
              std::string::npos);
    // The three are new1.zip, edge.zip and today.zip, far below the limit of the page, so the note
    // on files left out must be missing.
    EXPECT_NE(at(page, "Number of new files: 3 "), std::string::npos);
    EXPECT_EQ(at(page, "Only the newest"), std::string::npos);

    const std::string index = app.read("www/idxfilebase.html");
    EXPECT_NE(
        at(index, R"(<b><a href="newfiles.html">New Files</a></b> (the last 7 days)<br><br>)"),
        std::string::npos);
}

// The count's centring goes on over the back link and the mail line, as on the area
// pages.
TEST_F(SiteExtrasTest, NewFilesPageEndsAsTheAreaPagesDo) {
    board();
    extras.newFilesDays = 7;
    ASSERT_TRUE(run().allWritten());
    // Gives what follows the count, or an empty text if the count is not there. Two empty ends
    // would be equal, so the area page's end is first checked for its back link.
    const auto end = [](const std::string& page, std::string_view count) {
        const size_t counted = page.find(count);
        return counted == std::string::npos ? std::string() : page.substr(counted + count.size());
    };
    const std::string areaEnd = end(app.read("www/001.html"), "Number of files in current area: 5");
    ASSERT_NE(areaEnd.find("Back to The Index Page"), std::string::npos);
    EXPECT_EQ(end(app.read("www/newfiles.html"), "Number of new files: 3"), areaEnd);
}

TEST_F(SiteExtrasTest, FilesJsonHoldsEveryAreaAndEntry) {
    test::writeAreas(
        app.path(),
        {{.name = "Games \"A\"", .listPath = "games.bbs", .layout = "E"},
         {.name = "Gone", .listPath = "missing.bbs", .virtualPath = "/gone/", .page = "002.html"}});
    app.write("games.bbs",
              crlfLines({extendedLine("NEW1.ZIP", "1000", "12-20-26", "A \"fresh\" game"),
                         Continued, extendedLine("NODATE.ZIP", "", "", "")}));
    extras.feed = true;
    ASSERT_TRUE(run().allWritten());
    // The whole file is compared, layout included. A size or date that the list does not give is
    // null, while a missing description is an empty string. The area whose list cannot be read
    // keeps its place with no files, and the quotes in names and descriptions are escaped.
    EXPECT_EQ(app.read("www/files.json"),
              R"({
  "site": "Night Owl BBS",
  "generated": "2026-12-22",
  "areas": [
  {"number": 1, "name": "Games \"A\"", "page": "001.html", "files": [
    {"entry": 1, "name": "new1.zip", "link": "/files/new1.zip", "size": 1000, "date": "2026-12-20", "description": "a \"fresh\" game\nwith a second line"},
    {"entry": 2, "name": "nodate.zip", "link": "/files/nodate.zip", "size": null, "date": null, "description": ""}]},
  {"number": 2, "name": "Gone", "page": "002.html", "files": []}
  ]
}
)");
    // Without new files there is no feed to write.
    EXPECT_FALSE(app.exists("www/newfiles.atom"));
}

// FILES.LST writes an eight-character date with a blank before it in its field.
TEST_F(SiteExtrasTest, FilesLstDatesWithTheBlankBeforeThem) {
    test::writeAreas(app.path(), {{.name = "Games", .listPath = "games.lst", .layout = "L"}});
    app.write("games.lst", crlfLines({"NEW1.ZIP          1000  12-20-26  A fresh game",
                                      "OLD.ZIP           3000  03-16-94  An old one"}));
    extras.feed = true;
    extras.newFilesDays = 7;
    ASSERT_TRUE(run().allWritten());
    const std::string json = app.read("www/files.json");
    EXPECT_NE(
        json.find(
            R"("name": "new1.zip", "link": "/files/new1.zip", "size": 1000, "date": "2026-12-20")"),
        std::string::npos)
        << json;
    // Years of two digits fall on both sides of 2000: 94 is read as 1994, where 26 above is 2026.
    EXPECT_NE(json.find(R"("size": 3000, "date": "1994-03-16")"), std::string::npos) << json;
    const std::string newFiles = app.read("www/newfiles.html");
    EXPECT_NE(newFiles.find("new1.zip"), std::string::npos) << newFiles;
    // The old file is in files.json, which holds every entry, but not among the new ones.
    EXPECT_EQ(newFiles.find("old.zip"), std::string::npos) << newFiles;
}

// Names and descriptions beyond ASCII, and ASCII with what markup escapes, are
// written on the page of new files as on the area page.
TEST_F(SiteExtrasTest, NewFilesTextsAsTheAreaPageWritesThem) {
    test::writeAreas(app.path(), {{.name = "Menus",
                                   .listPath = "menus.bbs",
                                   .layout = "E",
                                   .virtualPath = "/files/menus/"}});
    // The columns count characters: a name of two bytes in one.
    std::string cafe = extendedLine("CAF#.ZIP", "10", "12-20-26", "Men\xc3\xbc f\xc3\xbcr <alle>");
    // The line is laid out with a one-byte mark in the name and the two-byte letter is put in
    // afterwards. That adds a byte but no character, so the later columns stay where the reader
    // looks for them.
    cafe.replace(cafe.find('#'), 1, "\xc3\x89");
    app.write("menus.bbs",
              crlfLines({cafe, std::string(31, ' ') + "| \xe2\x82\xac 5 & more",
                         extendedLine("A&B.ZIP", "20", "12-21-26", "Plain \"ASCII\" & <b>")}));
    extras.newFilesDays = 7;
    ASSERT_TRUE(run().allWritten());
    const std::string area = app.read("www/001.html");
    const std::string page = app.read("www/newfiles.html");
    // The capital letter of the list comes out as &#233;, the small one: the text is lower-cased
    // before characters beyond ASCII are written as numbers. The five texts are looked for on both
    // pages, so that the two cannot drift apart.
    for (const char* text :
         {"men&#252; f&#252;r &lt;alle&gt;", "&#8364; 5 &amp; more",
          "plain &quot;ascii&quot; &amp; &lt;b&gt;", "caf&#233;.zip", "a&amp;b.zip"}) {
        EXPECT_NE(at(area, text), std::string::npos) << text << "\n" << area;
        EXPECT_NE(at(page, text), std::string::npos) << text << "\n" << page;
    }
}

TEST_F(SiteExtrasTest, FeedOfTheNewFilesNewestFirstOverAllAreas) {
    board();
    // A site URL with a folder in it shows how the two kinds of link are joined. A virtual path
    // starts with a slash and goes to the root of the host, without /bbs, while an area page is
    // taken from inside that folder.
    settings.siteUrl = "http://owl.example/bbs";
    extras.newFilesDays = 7;
    extras.feed = true;
    ASSERT_TRUE(run().allWritten());
    const std::string feed = app.read("www/newfiles.atom");
    // The time of the update is midnight of the run's day, not the clock's time.
    EXPECT_TRUE(
        feed.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"
                         "  <id>http://owl.example/bbs/newfiles.atom</id>\n"
                         "  <title>Night Owl BBS: new files</title>\n"
                         "  <updated>2026-12-22T00:00:00Z</updated>\n"))
        << feed;
    // Unlike the page of new files, the feed does not group by area: today.zip of the last area
    // comes first, being the newest.
    const size_t today = at(feed, "<title>today.zip (Docs)</title>");
    const size_t new1 = at(feed, "<title>new1.zip (Games)</title>");
    const size_t edge = at(feed, "<title>edge.zip (Games)</title>");
    ASSERT_NE(edge, std::string::npos) << feed;
    EXPECT_LT(today, new1);
    EXPECT_LT(new1, edge);
    EXPECT_EQ(at(feed, "old.zip"), std::string::npos);
    EXPECT_NE(
        at(feed,
           R"(<link rel="alternate" type="application/octet-stream" href="http://owl.example/files/games/new1.zip"/>)"),
        std::string::npos);
    EXPECT_NE(
        at(feed,
           R"(<link rel="related" type="text/html" href="http://owl.example/bbs/001.html#%201%20"/>)"),
        std::string::npos);
    // The id is made of the host, the file's path and its date, so the same file with a new date
    // is a new entry to a feed reader.
    EXPECT_NE(at(feed, "<id>tag:owl.example,2000:/files/games/new1.zip@2026-12-20</id>"),
              std::string::npos);
    // The size closes the summary on a line of its own, after the lines of the description.
    EXPECT_NE(at(feed,
                 "<summary>a &quot;fresh&quot; game &lt;b&gt;\nwith a second line\n1,000 "
                 "bytes</summary>"),
              std::string::npos);

    const std::string index = app.read("www/idxfilebase.html");
    EXPECT_NE(at(index, R"(<a href="newfiles.atom" type="application/atom+xml">Feed</a>)"),
              std::string::npos);
}

TEST_F(SiteExtrasTest, SearchIndexOfEveryEntryAndTheScriptBeside) {
    test::writeAreas(
        app.path(),
        {{.name = "Games", .listPath = "games.bbs", .layout = "E"},
         {.name = "Tools", .listPath = "tools.bbs", .virtualPath = "/tools/", .page = "002.html"}});
    app.write(
        "games.bbs",
        crlfLines({extendedLine("NEW1.ZIP", "1000", "12-20-26", "A\tfresh  game"), Continued}));
    app.write("tools.bbs", crlfLines({"TOOL.ZIP     A tool", "OTHER.ZIP"}));
    extras.search = true;
    ASSERT_TRUE(run().allWritten());
    // Tabs separate the fields, so the tab and the double blank inside the description must each
    // become a single blank, and so must the line feed before its second line. Entry numbers start
    // again at 1 in each area. An entry without a description keeps the tab after its name, so
    // that every entry line has three fields.
    EXPECT_EQ(app.read("www/searchindex.txt"),
              "kolvane-search 1\n"
              "a\t001.html\tGames\n"
              "1\tnew1.zip\ta fresh game with a second line\n"
              "a\t002.html\tTools\n"
              "1\ttool.zip\ta tool\n"
              "2\tother.zip\t\n");
    // The script has to name the index file as the run writes it, or the search would find nothing
    // to load.
    EXPECT_NE(at(app.read("www/search.js"), "searchindex.txt"), std::string::npos);
    // Without a script the placeholder stays empty: the page is the one without search.
    EXPECT_NE(at(app.read("www/idxfilebase.html"),
                 "<div id=\"kolvane-search\"></div><script src=\"search.js\" defer></script>\r\n"),
              std::string::npos);
}

// Entries of an area dated alike: `count` of them dated `date`, named by the
// area's letter and their number in the list.
struct DatedEntries {
    int count;
    const char* date;
};

std::string listOf(char letter, const std::vector<DatedEntries>& groups) {
    std::string list;
    // The number runs on from group to group: {150, ...} followed by {60, ...} gives files 1 to
    // 150 and 151 to 210. The expected runs in the cases count on that.
    int number = 0;
    for (const DatedEntries& group : groups) {
        for (int i = 0; i < group.count; ++i) {
            list += extendedLine(letter + std::to_string(++number) + ".ZIP", "10", group.date,
                                 "A file") +
                    "\r\n";
        }
    }
    return list;
}

// Files `first` to `last` of area `letter`, in the list's order.
struct FileRun {
    char letter;
    int first;
    int last;
};

std::vector<std::string> fileNames(const std::vector<FileRun>& runs) {
    std::vector<std::string> names;
    for (const FileRun& run : runs) {
        for (int i = run.first; i <= run.last; ++i) {
            // The lists hold the names in capitals and the pages show them lower-cased, so the
            // letter is turned into its small form here. Both ends of a run are included.
            names.push_back(static_cast<char>(run.letter - 'A' + 'a') + std::to_string(i) + ".zip");
        }
    }
    return names;
}

// The names in the feed's entry titles, in their order.
std::vector<std::string> feedNames(const std::string& feed) {
    std::vector<std::string> names;
    const std::string start = "<title>";
    // Starting at each <entry> passes over the title of the feed itself. A title reads like
    // "a1.zip (Games)", so the name ends at its first blank.
    for (size_t at = feed.find("<entry>"); at != std::string::npos;
         at = feed.find("<entry>", at + 1)) {
        const size_t name = feed.find(start, at) + start.size();
        names.push_back(feed.substr(name, feed.find(' ', name) - name));
    }
    return names;
}

struct FeedLimitCase {
    const char* name;
    std::vector<DatedEntries> games;  // area 1, "A" files
    std::vector<DatedEntries> docs;   // area 2, "B" files
    std::vector<FileRun> feed;
};

class FeedLimit : public SiteExtrasTest, public testing::WithParamInterface<FeedLimitCase> {};

TEST_P(FeedLimit, HoldsTheNewestInTheOrderOfAllNewFiles) {
    // The cases are worked out for 200 entries. With another limit the test stops here instead of
    // failing on long lists of names.
    ASSERT_EQ(NewFilesFeedLimit, 200u);
    test::writeAreas(
        app.path(),
        {{.name = "Games", .listPath = "games.bbs", .layout = "E", .virtualPath = "/files/games/"},
         {.name = "Docs",
          .listPath = "docs.bbs",
          .layout = "E",
          .virtualPath = "/files/docs/",
          .page = "002.html"}});
    app.write("games.bbs", listOf('A', GetParam().games));
    app.write("docs.bbs", listOf('B', GetParam().docs));
    // Wide enough for all the December dates in the cases, so that only the limit cuts them off.
    extras.newFilesDays = 30;
    extras.feed = true;
    ASSERT_TRUE(run().allWritten());
    const std::string feed = app.read("www/newfiles.atom");
    EXPECT_EQ(feedNames(feed), fileNames(GetParam().feed));
    // A feed cut at the limit must still be closed properly.
    EXPECT_TRUE(feed.ends_with("</entry>\n</feed>\n"));
}

// The numbers lie around the limit: 79 + 120 = 199 is one short of it, and 100 + 100 reaches it,
// as the five old files do not count. In the last case the newest day gives 60 files and the next
// 100, which leaves 40 for the day after: B101 to B140. The first 150 files of area 1 are the
// oldest and drop out.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedLimit,
    testing::Values(FeedLimitCase{"FewerThanTheLimit",
                                  {{120, "12-20-26"}},
                                  {{79, "12-21-26"}},
                                  {{'B', 1, 79}, {'A', 1, 120}}},
                    FeedLimitCase{"AsManyAsTheLimit",
                                  {{100, "12-20-26"}, {5, "01-01-20"}},
                                  {{100, "12-21-26"}},
                                  {{'B', 1, 100}, {'A', 1, 100}}},
                    // Of one day, the first area's files come first, each area's in list order.
                    FeedLimitCase{"MoreOfOneDayCutInAreaAndListOrder",
                                  {{150, "12-20-26"}},
                                  {{150, "12-20-26"}},
                                  {{'A', 1, 150}, {'B', 1, 50}}},
                    FeedLimitCase{"MoreOverDaysTheNewestWhereverInTheLists",
                                  {{150, "12-18-26"}, {60, "12-21-26"}},
                                  {{100, "12-20-26"}, {100, "12-19-26"}},
                                  {{'A', 151, 210}, {'B', 1, 100}, {'B', 101, 140}}}),
    test::CaseName());

TEST_F(SiteExtrasTest, NewFilesPagePastItsLimitListsTheNewestAndSaysHowManyMore) {
    ASSERT_EQ(NewFilesPageLimit, 2000u);
    test::writeAreas(
        app.path(),
        {{.name = "Games", .listPath = "games.bbs", .layout = "E", .virtualPath = "/files/games/"},
         {.name = "Tools",
          .listPath = "tools.bbs",
          .layout = "E",
          .virtualPath = "/files/tools/",
          .page = "002.html"},
         {.name = "Docs",
          .listPath = "docs.bbs",
          .layout = "E",
          .virtualPath = "/files/docs/",
          .page = "003.html"}});
    // The 13 files of Docs are newer and take their places first, which leaves 2000 - 13 = 1987
    // for Games. So a1987.zip is the last one listed and a1988.zip is left out. Of 1990 + 5 + 13 =
    // 2008 new files, 8 are missing from the page: three of Games and the five of Tools.
    app.write("games.bbs", listOf('A', {{1990, "12-20-26"}}));
    // All older than the newest 2,000: no section of its own.
    app.write("tools.bbs", listOf('C', {{5, "12-19-26"}}));
    app.write("docs.bbs", listOf('B', {{13, "12-21-26"}}));
    extras.newFilesDays = 30;
    ASSERT_TRUE(run().allWritten());
    const std::string page = app.read("www/newfiles.html");
    // Each listed file has one table row that starts this way, so counting the starts counts the
    // files.
    size_t rows = 0;
    for (size_t at = page.find("<TR><TD WIDTH"); at != std::string::npos;
         at = page.find("<TR><TD WIDTH", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 2000u);
    const size_t games = at(page, R"(<h2><a href="001.html">Games</a></h2>)");
    const size_t last = at(page, R"(<A HREF="/files/games/a1987.zip">)");
    const size_t docs = at(page, R"(<h2><a href="003.html">Docs</a></h2>)");
    ASSERT_NE(docs, std::string::npos);
    EXPECT_LT(games, last);
    EXPECT_LT(last, docs);
    EXPECT_NE(at(page, R"(<A HREF="/files/docs/b13.zip">)"), std::string::npos);
    EXPECT_EQ(at(page, R"(<A HREF="/files/games/a1988.zip">)"), std::string::npos);
    EXPECT_EQ(at(page, "Tools"), std::string::npos);
    EXPECT_NE(at(page,
                 "<p><center>Number of new files: 2008 \r\n"
                 "<br>Only the newest 2000 are listed here; the other 8 are on the "
                 "area pages.\r\n"),
              std::string::npos);
}

// An area whose page fills the disk is written again once the others are done; its
// new files count once.
TEST_F(SiteExtrasTest, AnAreaWrittenAgainGivesItsNewFilesOnce) {
    board();
    extras.newFilesDays = 7;
    // The fault strikes only the page named here, after 100 bytes; the other pages and the page of
    // new files are written as usual.
    test::FaultyFileSystem faulty(test::FaultyFileSystem::Fault::AppendFails, 100, "001.html");
    fileSystem = &faulty;
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.failures.size(), 1u);
    const std::string page = app.read("www/newfiles.html");
    const std::string new1 = R"(<A HREF="/files/games/new1.zip">)";
    ASSERT_NE(at(page, new1), std::string::npos) << page;
    // Looks on from just behind the first link, so any hit is a second one.
    EXPECT_EQ(page.find(new1, at(page, new1) + 1), std::string::npos);
    // If both attempts at the page had handed over their files, the two of Games would count twice
    // and the number would be 5.
    EXPECT_NE(at(page, "Number of new files: 3 "), std::string::npos);
}

struct FailedFileCase {
    const char* name;
    const char* fileName;
};

class SiteFileFailures : public SiteExtrasTest,
                         public testing::WithParamInterface<FailedFileCase> {};

TEST_P(SiteFileFailures, AreNamedAndTheOtherFilesWritten) {
    board();
    extras = SiteExtras{true, 7, true, true};
    // Creating fails for the one file of the case. Each case is a file of the extras, so the area
    // pages and the index page must come out in every one.
    test::FaultyFileSystem faulty(test::FaultyFileSystem::Fault::CreateFails, 0,
                                  GetParam().fileName);
    fileSystem = &faulty;
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].what(), (app / "www" / GetParam().fileName).string());
    EXPECT_EQ(outcome.failures[0].reason(), "Permission denied");
    // Every name but that of the failed file, in the order in which listing() gives them, with a
    // blank between two. A remnant of the failed file under another name would show up as a
    // difference.
    std::string expected;
    for (const char* name :
         {".keep", "001.html", "002.html", "003.html", "004.html", "files.json", "idxfilebase.html",
          "newfiles.atom", "newfiles.html", "search.js", "searchindex.txt"}) {
        if (std::string_view(name) != GetParam().fileName) {
            expected += expected.empty() ? name : std::string(" ") + name;
        }
    }
    EXPECT_EQ(app.listing("www"), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteFileFailures,
                         testing::Values(FailedFileCase{"NewFilesPage", "newfiles.html"},
                                         FailedFileCase{"FilesJson", "files.json"},
                                         FailedFileCase{"Feed", "newfiles.atom"},
                                         FailedFileCase{"SearchIndex", "searchindex.txt"},
                                         FailedFileCase{"SearchScript", "search.js"}),
                         test::CaseName());

TEST_F(SiteExtrasTest, AnAreaWhosePageCannotBeWrittenLeavesTheOtherAreasInTheSiteFiles) {
    board();
    extras = SiteExtras{true, 7, true, true};
    test::FaultyFileSystem faulty(test::FaultyFileSystem::Fault::CreateFails, 0, "002.html");
    fileSystem = &faulty;
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].what(), (app / "www" / "002.html").string());
    // The page could not even be created, so none of its area's entries reached the extras, and
    // the reason tells the operator so. A page that fails later, when its list has been read, gets
    // another note.
    EXPECT_EQ(outcome.failures[0].reason(),
              "Permission denied (the site extras leave its area out)");
    const std::string json = app.read("www/files.json");
    // The area stays in the file with no entries, so the numbers and pages of the others are as
    // usual.
    EXPECT_NE(json.find(R"({"number": 2, "name": "Tools", "page": "002.html", "files": []},)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("name": "today.zip")"), std::string::npos);
    // The closing brackets are there, so the file still ends as complete JSON.
    EXPECT_TRUE(json.ends_with("\n  ]\n}\n"));
    const std::string index = app.read("www/searchindex.txt");
    // The lines of three areas follow each other directly: Tools has no entries because its page
    // failed, and Gone has none because its list cannot be read.
    EXPECT_NE(index.find("a\t002.html\tTools\na\t003.html\tGone\na\t004.html\tDocs\n"),
              std::string::npos)
        << index;
}

// An area page that fails once its list has been read leaves its area whole in every
// file of the site, and the failure says so.
TEST_F(SiteExtrasTest, AnAreaWhosePageFillsTheDiskIsWholeInTheSiteFiles) {
    board();
    extras = SiteExtras{true, 7, true, true};
    test::FaultyFileSystem faulty(test::FaultyFileSystem::Fault::AppendFails, 100, "001.html");
    fileSystem = &faulty;
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].what(), (app / "www" / "001.html").string());
    // The note counts what the extras hold, all five entries of Games, although the page itself
    // broke off after 100 bytes.
    EXPECT_EQ(outcome.failures[0].reason(),
              "No space left on device (the site extras hold all 5 entries of its area)");
    const std::string json = app.read("www/files.json");
    EXPECT_NE(json.find(R"({"entry": 5, "name": "nodate.zip")"), std::string::npos) << json;
    // The fifth entry is the last of its list, and the next area follows it at once.
    EXPECT_NE(app.read("www/searchindex.txt").find("\n5\tnodate.zip\tundated\na\t002.html"),
              std::string::npos);
    EXPECT_NE(app.read("www/idxfilebase.html")
                  .find(R"(Games</a></b> (5 files, 6,900 bytes, newest 2026-12-30)<br>)"),
              std::string::npos);
}

// One entry's text in the site's files is cut at DescriptionCap, at the start of a
// character, and marked; its area page and the entry after it stay whole.
TEST_F(SiteExtrasTest, AnEntrysTextInTheSiteFilesIsCutAtTheCap) {
    test::writeAreas(app.path(), {{.name = "Big", .listPath = "big.bbs", .layout = "E"}});
    const std::string twoBytes = "\xc3\xa9";  // each line 100 bytes, the cut inside one
    std::string line;
    for (int i = 0; i < 50; ++i) {
        line += twoBytes;
    }
    // The description of the first line has eight bytes, an even number. Its length decides where
    // the cut falls in the lines after it, so another text here would need the numbers below
    // worked out again.
    std::string list = crlfLines({extendedLine("BIG.ZIP", "1000", "12-20-26", "Big one!")});
    for (int i = 0; i < 2000; ++i) {
        list += std::string(31, ' ') + "| " + line + "\r\n";
    }
    list += crlfLines({extendedLine("NEXT.ZIP", "10", "12-21-26", "Next one")});
    app.write("big.bbs", list);
    extras = SiteExtras{true, 7, true, true};
    ASSERT_TRUE(run().allWritten());

    // The text expected in front of the mark: 8 bytes, then 648 lines of 1 + 100 bytes, which
    // makes 65,456, then a line feed and 78 bytes, 65,535 in all. The 78 bytes are 39 whole
    // characters; one byte more would split the next.
    std::string kept = "big one!";
    for (int i = 0; i < 648; ++i) {
        kept += "\n" + line;
    }
    kept += "\n" + line.substr(0, 78);
    ASSERT_EQ(kept.size(), 65535u);
    std::string inJson;
    // Built with the function for JSON strings, because the line feeds in the text have to be
    // escaped as they are in the file.
    appendJsonString(inJson, kept + " [cut]");
    EXPECT_NE(app.read("www/files.json").find(R"("description": )" + inJson + "}"),
              std::string::npos);
    EXPECT_NE(app.read("www/files.json").find(R"("description": "next one"})"), std::string::npos);

    // The search index has blanks for the line feeds. One byte replaces one byte, so the cut stays
    // at the same place, and entry 2 must follow on the next line.
    std::string words = kept;
    std::replace(words.begin(), words.end(), '\n', ' ');
    EXPECT_NE(app.read("www/searchindex.txt").find("\n1\tbig.zip\t" + words + " [cut]\n2\t"),
              std::string::npos);
    // The size still follows after the mark: it is not part of the text that is cut.
    EXPECT_NE(
        app.read("www/newfiles.atom").find("<summary>" + kept + " [cut]\n1,000 bytes</summary>"),
        std::string::npos);
    EXPECT_NE(app.read("www/newfiles.html").find(" [cut]</PRE>"), std::string::npos);

    // The area page writes the letter as a number, so a line of the list is looked for there as
    // fifty of these.
    std::string shownLine;
    for (int i = 0; i < 50; ++i) {
        shownLine += "&#233;";
    }
    const std::string page = app.read("www/001.html");
    size_t shown = 0;
    for (size_t at = page.find(shownLine); at != std::string::npos;
         at = page.find(shownLine, at + shownLine.size())) {
        ++shown;
    }
    // All 2000 lines are on the area page, against 648 whole ones in the site's files.
    EXPECT_EQ(shown, 2000u);
}

TEST_F(SiteExtrasTest, AreaPageThatFillsTheDiskIsNamedWithTotals) {
    board();
    extras.totals = true;
    test::FaultyFileSystem faulty(test::FaultyFileSystem::Fault::AppendFails, 100, "001.html");
    fileSystem = &faulty;
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].what(), (app / "www" / "001.html").string());
    // The web root had no such page before, and the bytes written before the disk was full must
    // not be left behind under its name.
    EXPECT_FALSE(app.exists("www/001.html"));
    EXPECT_TRUE(app.exists("www/002.html"));
}

}  // namespace
}  // namespace kolvane
