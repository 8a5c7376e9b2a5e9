/*
 * Generates the web pages of a small bulletin board in a temporary folder and compares the pages,
 * the returned outcome and the recorded prompts with expected ones. The fixture writes the setup
 * file and the web root, a test adds area records and list files, and run() hands the fixture's
 * members and scripted answers to a GenerationRun. Members such as fileSystem, extras or jobs
 * therefore have to be set before run(), and the recorder may be read only after it. Each run()
 * replaces the recorder, while the folder keeps its files, so a second run in a test meets the
 * pages of the first. Parameterized fixtures built on the same base repeat a test for several
 * setup files, web roots and write faults.
 */
#include "core/run/GenerationRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/run/BoardCheck.h"
#include "core/run/Messages.h"
#include "core/settings/StoredPath.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::FaultyFileSystem;
using test::PrintTo;
using test::ScriptedOperator;
using test::TempFolder;

using Answers = std::deque<MessageAnswer>;
constexpr auto Yes = MessageAnswer::Yes;
constexpr auto No = MessageAnswer::No;
constexpr auto Cancel = MessageAnswer::Cancel;

// A list line of 31 blanks and a bar continues the description of the entry above it. The bar
// itself is dropped and what follows is kept, so "| with two levels" comes out as " with two
// levels".
const std::string Blanks31(31, ' ');

// The head that opens an area's page once its list could be opened. The site name has to match the
// one in SetUp(), and the colour is that of default PageOptions, so a change of either breaks each
// comparison built on this text.
const std::string AreaTop = crlfLines({
    "<HTML><TITLE>Night Owl BBS</title>",
    R"(<body bgcolor="SILVER">)",
    "<center><h1>Night Owl BBS</h1></center>",
});

// The name goes in exactly as given, without escaping, because a page shows the markup of an
// area's name as markup: "Games & <b>More</b>" is expected unchanged.
std::string areaHeading(std::string_view name) {
    return "<br><hr><br><center>Current Area:<br><h1>" + std::string(name) + "</h></center>\r\n";
}

// The count is of entries, not of list lines: a list with one entry and two continuation lines
// ends in foot(1). Pass false for backLink when the run makes no index page, since its pages then
// have nothing to link back to.
std::string foot(int count, bool backLink = true) {
    std::string text =
        "</center></FONT></B></tr></td></table></table><p>\r\n"
        "<center>Number of files in current area: " +
        std::to_string(count) + " \r\n";
    if (backLink) {
        text +=
            "<br><br><h4><b><a href=\"idxfilebase.html\">Back to The Index Page</a></b></h>\r\n";
    }
    return text +
           crlfLines({
               R"(<br><br><center><h4><b><a href="mailto:sysop@owl.example">Mail to: sysop@owl.example</a></b></h></center>)",
               "<br><br><br><center>Pages created with Kolvane /Pro 3.1 Beta 2</center>",
               "</BODY></HTML>",
           });
}

// One area record as a test states it. The list path is written with backslashes, as a board
// stores it. The page file is relative to the web root, so an empty one names the web root folder
// itself, which cannot be created as a page.
struct Area {
    std::string name;
    std::string listPath;
    std::string format;
    std::string pageFile;
};

// The settings exist twice here: in the pcfg.dat that the run looks for in the app folder, and in
// the settings member that is passed to it. Tests that change the member alone, such as the web
// root, show that the pages follow the member, while a missing or short file stops the run even
// though the member is complete.
class GenerationRunTest : public testing::Test {
protected:
    // Leaves out the area base, because EmptyAreaBase counts on there being none at first. The
    // .keep file makes the web root exist, so a listing of ".keep" alone means that a run wrote
    // nothing there.
    void SetUp() override {
        settings.siteName = "Night Owl BBS";
        settings.siteUrl = "http://owl.example";
        settings.webmasterEmail = "sysop@owl.example";
        settings.webRoot = "www";
        settings.browserPath = "firefox";
        test::TestBoard{.settings = {{"Night Owl BBS", "http://owl.example", "sysop@owl.example",
                                      "www", "firefox"}},
                        .areaBase = false}
            .write(app.path());
        app.write("www/.keep", "");
    }

    // The order of the records matters beyond the page numbers reported in the events: the layout
    // and the name of the last entry carry over from one area to the next.
    void areas(std::initializer_list<Area> records) {
        std::vector<test::TestArea> written;
        for (const Area& area : records) {
            written.push_back({.name = area.name,
                               .listPath = area.listPath,
                               .layout = area.format,
                               .page = area.pageFile});
        }
        test::writeAreas(app.path(), written);
    }

    // Builds the setup from the members at the moment of the call and starts with a fresh
    // recorder, so events() never mixes two runs. The answers are given to the questions in the
    // order in which they are asked, and browserStart is what starting the browser reports back.
    RunOutcome run(Answers answers, Status browserStart = Status::ok()) {
        recorder = std::make_unique<ScriptedOperator>(
            test::questionScript(std::move(answers), browserStart));
        RunSetup setup;
        setup.appFolder = app.path();
        setup.decimalMark = decimalMark;
        setup.fileSystem = fileSystem;
        setup.extras = extras;
        setup.jobs = jobs;
        setup.full = full;
        const RunOutcome outcome = GenerationRun(*recorder, setup).run(options, settings);
        // A question without a scripted answer fails the test, so run({}) also states that nothing
        // is asked. An answer left over is not noticed here, so a test that needs to know that a
        // question was put has to look at the events.
        EXPECT_EQ(recorder->record.unscripted, std::vector<std::string>{})
            << "unscripted questions";
        return outcome;
    }

    // There is no recorder before the first run(), so calling this earlier would follow a null
    // pointer.
    std::vector<std::string> events() const { return recorder->record.events; }
    std::string indexPath() const { return (app / "www" / "idxfilebase.html").string(); }

    TempFolder app;
    ProgramSettings settings;
    PageOptions options;
    char32_t decimalMark = U'.';
    // Not owned. A test that points this at an object of its own has to keep that object alive for
    // as long as it calls run().
    FileSystem* fileSystem = &FileSystem::system();
    SiteExtras extras;
    int jobs = 0;
    bool full = false;
    std::unique_ptr<ScriptedOperator> recorder;
};

// The recorded events are plain strings, and these are the ones that recur. A box is "box: " and
// its text, and a page is "page: ", the area's number, its name and its count of entries, as in
// "page: 2 Tools 1".
const std::string Hide = "hide page configuration";
const std::string Credits = "show credits";
const std::string TakesTime = std::string("box: ") + TakesTimeText;
const std::string Preview = std::string("box: ") + PreviewQuestionText;
const std::string Ready = std::string("box: ") + FilesReadyText;
const std::string NoIndex = std::string("box: ") + NoIndexQuestionText;

// An empty list still gives the head and the heading, unlike a missing one, which gives the foot
// alone. The single No answers the preview question at the end.
TEST_F(GenerationRunTest, HeadAndFootOfAnAreaWithAnEmptyList) {
    areas({{"Games & <b>More</b>", "lists\\games.bbs", "N", "001.html"}});
    app.write("lists/games.bbs", "");
    RunOutcome outcome = run({No});
    EXPECT_EQ(app.read("www/001.html"), AreaTop + areaHeading("Games & <b>More</b>") + foot(0));
    EXPECT_EQ(outcome.end, RunOutcome::End::Finished);
    EXPECT_EQ(outcome.pagesWritten, 1);
    EXPECT_TRUE(outcome.indexWritten);
    EXPECT_TRUE(outcome.allWritten());
}

// Follows one entry through the extended layout. GAME1.ZIP, the date and the description come out
// in lower case, the size is padded to seven places, and the continuation line follows the
// description without its bar. The foot counts one file for the two list lines.
TEST_F(GenerationRunTest, WholePageOfTheExtendedExample) {
    areas({{"Games", "lists\\games.bbs", "E", "001.html"}});
    app.write("lists/games.bbs", crlfLines({"GAME1.ZIP      123456 01-Sep-97  A nice game",
                                            Blanks31 + "| with two levels"}));
    run({No});
    EXPECT_EQ(
        app.read("www/001.html"),
        AreaTop + areaHeading("Games") +
            crlfLines({
                "</center></FONT></B></tr></td></table></table><p>",
                "<hr>",
                R"(<A NAME=" 1 "></A><TABLE WIDTH="100%" CELLSPADDING=0 CELLSPACING=0 BORDER=3>)",
                R"(<TR>)",
                R"(<TD WIDTH="20%" ROWSPAN=4><A HREF="/files/game1.zip">)",
                R"(<A HREF="/files/game1.zip"><FONT FACE=ARIAL SIZE=3><B>game1.zip</B></FONT></A></TD>)",
                R"(<TR>)",
                R"(<TD VALIGN=TOP><TABLE WIDTH="100%"cellpadding=0 cellspacing=0 border=1><TR>)",
                R"(<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE="2">Date: <B>01-sep-97</B></FONT></TD>)",
                R"(<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE="2">Size: <B> 123456</B> Bytes.</FONT></TD>)",
                R"(<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE="2"><B>1.7</B> Min. At 14k4</FONT></TD>)",
                R"(<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE="2"><B>0.9</B> Min. At 28k8</FONT></TD>)",
                R"(<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE="2"><B>0.4</B> Min. At ISDN 64k</FONT></TD>)",
                R"(<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE="2"><B>0.2</B> Min. At ISDN 128K</FONT></TD></TR><PRE>)",
                R"(<TR><TD COLSPAN=10><FONT SIZE="3"><B><PRE><center>)",
                "a nice game",
                " with two levels",
            }) +
            foot(1));
}

// The same entry as in the page above, where 123456 bytes give "1.7" minutes. With a comma as the
// mark the digits stay and the text becomes "1,7".
TEST_F(GenerationRunTest, TheRunsDecimalMarkReachesTheTimes) {
    areas({{"Games", "lists\\games.bbs", "E", "001.html"}});
    app.write("lists/games.bbs", crlfLines({"GAME1.ZIP      123456 01-Sep-97  A nice game"}));
    decimalMark = U',';
    run({No});
    EXPECT_NE(app.read("www/001.html").find("<B>1,7</B> Min. At 14k4"), std::string::npos);
}

// Fixes the sequence of a run with an index: the configuration is hidden, the credits and the
// notice appear, then one event per area in record order, and the preview question comes last. Two
// areas with two and one entries make a swapped number or count show.
TEST_F(GenerationRunTest, EveryMessageInOrderWithIndexAndNoPreview) {
    areas({{"Games", "lists\\games.bbs", "N", "001.html"},
           {"Tools", "lists\\tools.bbs", "N", "002.html"}});
    app.write("lists/games.bbs", crlfLines({"a.zip        one", "b.zip        two"}));
    app.write("lists/tools.bbs", crlfLines({"c.zip        three"}));
    run({No});
    EXPECT_EQ(events(), (std::vector<std::string>{Hide, Credits, TakesTime, "page: 1 Games 2",
                                                  "page: 2 Tools 1", Preview}));

    // The fields not set here are expected at their defaults, so a button or an icon added to the
    // notice would fail the comparison.
    MessageBox information;
    information.id = MessageId::TakesTime;
    information.title = "Kolvane";
    information.text = TakesTimeText;
    MessageBox preview{
        MessageId::PreviewQuestion, PreviewQuestionText, "Creation Ready", MessageButtons::YesNo,
        MessageIcon::Question,      MessageAnswer::Yes,  "kolvane.HLP",    1000};
    EXPECT_EQ(recorder->record.boxes, (std::vector<MessageBox>{information, preview}));
    // Checked with ASSERT because the lines below index into the pages and must not run with fewer
    // than two.
    ASSERT_EQ(recorder->record.pages.size(), 2u);
    EXPECT_EQ(recorder->record.pages[1].path, app / "www" / "002.html");
    EXPECT_EQ(recorder->record.pages[1].entryCount, 1);
}

TEST_F(GenerationRunTest, PreviewStartsTheBrowserWithThePathAsOneArgument) {
    // A blank in the web root no longer splits the browser's command line.
    app.write("web root/.keep", "");
    settings.webRoot = "web root";
    settings.browserPath = "/opt/my browser/run";
    areas({{"Games", "missing.bbs", "N", "001.html"}});
    RunOutcome outcome = run({Yes});
    const std::string index = (app / "web root" / "idxfilebase.html").string();
    // The program and its argument are recorded apart and joined with a bar, so the blanks inside
    // either can be told from the boundary between them. The missing list does not matter here:
    // its page is written with a count of 0.
    EXPECT_EQ(events(),
              (std::vector<std::string>{Hide, Credits, TakesTime, "page: 1 Games 0", Preview,
                                        "browser: /opt/my browser/run | " + index}));
    EXPECT_TRUE(outcome.indexWritten);
    EXPECT_TRUE(app.exists("web root/idxfilebase.html"));
}

// With no areas the index is still written and the preview offered. The failed start then leads to
// a box and to the program configuration, in that order, and neither needs a further scripted
// answer.
TEST_F(GenerationRunTest, BrowserThatCannotStartShowsProgramConfiguration) {
    areas({});
    run({Yes}, Status::failure("nobrowser", "No such file or directory"));
    EXPECT_EQ(events(),
              (std::vector<std::string>{
                  Hide, Credits, TakesTime, Preview, "browser: firefox | " + indexPath(),
                  std::string("box: ") + BrowserMissingText, "show program configuration"}));
}

// An absent optional means that there is no setup file at all, which is a different case from a
// file that exists and is empty. The name becomes part of the test's name.
struct SetupCase {
    const char* name;
    std::optional<std::string> settingsFile;
};

class GenerationRunSetup : public GenerationRunTest,
                           public testing::WithParamInterface<SetupCase> {};

// A setup file with fewer than four lines counts like a missing one. The run ends with one box
// before the configuration is hidden or the area records lead to a page, which is why the box is
// the only event and the web root stays as it was.
TEST_P(GenerationRunSetup, StopsBeforeAnything) {
    // SetUp() has already written a complete setup file, which has to go first or the case without
    // a file would run with a valid one.
    std::filesystem::remove(app / "pcfg.dat");
    if (GetParam().settingsFile) {
        app.write("pcfg.dat", *GetParam().settingsFile);
    }
    areas({{"Games", "missing.bbs", "N", "001.html"}});
    RunOutcome outcome = run({});
    EXPECT_EQ(outcome.end, RunOutcome::End::SetupMissing);
    EXPECT_EQ(events(), (std::vector<std::string>{std::string("box: ") + SetupFirstText}));
    EXPECT_EQ(recorder->record.boxes[0].title, "Kolvane");
    EXPECT_EQ(app.listing("www"), ".keep");
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerationRunSetup,
                         testing::Values(SetupCase{"Missing", std::nullopt},
                                         SetupCase{"ThreeLines", crlfLines({"a", "b", "c"})},
                                         SetupCase{"Empty", ""}),
                         test::CaseName());

// The other side of the limit that the case with three lines tests: four lines let the run finish,
// although SetUp() writes five.
TEST_F(GenerationRunTest, FourLinesAreEnough) {
    app.write("pcfg.dat", crlfLines({"a", "b", "c", "www"}));
    areas({});
    EXPECT_EQ(run({No}).end, RunOutcome::End::Finished);
}

// No and Cancel end the run alike, before the notice and before any page, yet the closing box
// still appears. Both rounds share one folder, so the old index has to survive two runs.
TEST_F(GenerationRunTest, WithoutIndexDeclinedWritesNothing) {
    options.createIndex = false;
    areas({{"Games", "missing.bbs", "N", "001.html"}});
    app.write("www/idxfilebase.html", "old index");
    for (MessageAnswer answer : {No, Cancel}) {
        RunOutcome outcome = run({answer});
        EXPECT_EQ(outcome.end, RunOutcome::End::IndexDeclined);
        EXPECT_EQ(events(), (std::vector<std::string>{Hide, Credits, NoIndex, Ready}));
        EXPECT_EQ(app.listing("www"), ".keep idxfilebase.html");
        EXPECT_EQ(app.read("www/idxfilebase.html"), "old index");
    }
    // Asked with three buttons, a stop icon and No as the answer in the box, where the preview
    // question has Yes. The help file's name is expected in capitals here and partly in small
    // letters there.
    MessageBox question{MessageId::NoIndexQuestion,
                        NoIndexQuestionText,
                        "Index Page Question",
                        MessageButtons::YesNoCancel,
                        MessageIcon::Stop,
                        MessageAnswer::No,
                        "KOLVANE.HLP",
                        1000};
    EXPECT_EQ(recorder->record.boxes[0], question);
}

// Yes answers the question about the missing index, and nothing further is asked: without an index
// there is nothing to preview, so the closing box takes that place. An index from an earlier run
// is neither rewritten nor removed.
TEST_F(GenerationRunTest, WithoutIndexConfirmedWritesPagesWithoutBackLink) {
    options.createIndex = false;
    areas({{"Games", "lists\\games.bbs", "N", "001.html"}});
    app.write("lists/games.bbs", "");
    app.write("www/idxfilebase.html", "old index");
    RunOutcome outcome = run({Yes});
    EXPECT_EQ(events(), (std::vector<std::string>{Hide, Credits, NoIndex, TakesTime,
                                                  "page: 1 Games 0", Ready}));
    EXPECT_EQ(app.read("www/001.html"), AreaTop + areaHeading("Games") + foot(0, false));
    EXPECT_EQ(app.read("www/idxfilebase.html"), "old index");
    EXPECT_FALSE(outcome.indexWritten);
}

// A list that does not exist is no failure. Its page consists of the foot with a count of 0, is
// counted among the pages written, and the next area goes on as usual.
TEST_F(GenerationRunTest, MissingListGivesAPageOfTheFootAlone) {
    areas({{"Games", "lists\\none.bbs", "N", "001.html"},
           {"Tools", "lists\\tools.bbs", "N", "002.html"}});
    app.write("lists/tools.bbs", crlfLines({"c.zip        three"}));
    RunOutcome outcome = run({No});
    EXPECT_EQ(app.read("www/001.html"), foot(0));
    EXPECT_NE(app.read("www/002.html").find("three"), std::string::npos);
    EXPECT_EQ(outcome.pagesWritten, 2);
    EXPECT_TRUE(outcome.allWritten());
}

// The cases are made before the fixture has its temporary folder, so an absolute web root cannot
// be spelled out in them and needs the placeholder.
struct WebRootCase {
    const char* name;
    std::string webRoot;  // "@" stands for the app folder
};

class GenerationRunWebRoot : public GenerationRunTest,
                             public testing::WithParamInterface<WebRootCase> {};

// Relative or absolute, with or without a backslash at the end, the four spellings must lead to
// one folder. "@\\site\\www\\" becomes the app folder's path followed by "\\site\\www\\", which
// mixes both separators. Answering Yes makes the browser event show the index path as well.
TEST_P(GenerationRunWebRoot, PagesLandInTheSameFolder) {
    std::string webRoot = GetParam().webRoot;
    if (webRoot.starts_with("@")) {
        webRoot = app.path().string() + webRoot.substr(1);
    }
    settings.webRoot = webRoot;
    app.write("site/www/.keep", "");
    areas({{"Games", "lists\\games.bbs", "N", "001.html"}});
    app.write("lists/games.bbs", "");
    RunOutcome outcome = run({Yes});
    EXPECT_TRUE(outcome.allWritten());
    EXPECT_EQ(app.listing("site/www"), ".keep 001.html idxfilebase.html");
    EXPECT_EQ(recorder->record.pages.at(0).path, app / "site" / "www" / "001.html");
    EXPECT_EQ(recorder->record.events.back(),
              "browser: firefox | " + (app / "site" / "www" / "idxfilebase.html").string());
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerationRunWebRoot,
                         testing::Values(WebRootCase{"Relative", "site\\www"},
                                         WebRootCase{"RelativeWithBackslash", "site\\www\\"},
                                         WebRootCase{"Absolute", "@/site/www"},
                                         WebRootCase{"AbsoluteWithBackslash", "@\\site\\www\\"}),
                         test::CaseName());

// An area with an unknown format takes the layout of the area before it, and the first area, with
// none before it, gets the plain one. Here "x" gives the plain layout, "e" switches to the
// extended one, and "?" and "NE" both keep that, although "NE" begins with a known letter.
TEST_F(GenerationRunTest, UnknownFormatKeepsTheLayoutBeforeIt) {
    const std::string entry = crlfLines({"GAME1.ZIP      123456 01-Sep-97  A nice game"});
    areas({{"First", "lists\\a.bbs", "x", "001.html"},
           {"Second", "lists\\a.bbs", "e", "002.html"},
           {"Third", "lists\\a.bbs", "?", "003.html"},
           {"Fourth", "lists\\a.bbs", "NE", "004.html"}});
    app.write("lists/a.bbs", entry);
    run({No});
    const std::string first = app.read("www/001.html");
    EXPECT_EQ(first.find("Date: "), std::string::npos);
    EXPECT_NE(first.find("\r\ngame1.zip      123456 01-sep-97  a nice game\r\n"),
              std::string::npos);
    for (const char* page : {"www/002.html", "www/003.html", "www/004.html"}) {
        const std::string text = app.read(page);
        EXPECT_NE(text.find("Date: <B>01-sep-97</B>"), std::string::npos) << page;
        EXPECT_NE(text.find("\r\na nice game\r\n"), std::string::npos) << page;
    }
}

// The rule above an entry depends on the entry before it, even across areas. projx_1 is the first
// of the run and gets a rule, projx_2 shares its first five letters and gets none, and tools
// differs and gets one again.
TEST_F(GenerationRunTest, LastEntryNameCarriesOverToTheNextArea) {
    areas({{"One", "lists\\one.bbs", "N", "001.html"},
           {"Two", "lists\\two.bbs", "N", "002.html"},
           {"Three", "lists\\three.bbs", "N", "003.html"}});
    app.write("lists/one.bbs", crlfLines({"projx_1.zip  disk 1"}));
    app.write("lists/two.bbs", crlfLines({"projx_2.zip  disk 2"}));
    app.write("lists/three.bbs", crlfLines({"tools.zip    tools"}));
    run({No});
    EXPECT_NE(app.read("www/001.html").find("<hr>\r\n<A NAME"), std::string::npos);
    EXPECT_EQ(app.read("www/002.html").find("<hr>\r\n"), std::string::npos);
    EXPECT_NE(app.read("www/003.html").find("<hr>\r\n<A NAME"), std::string::npos);
}

// Both kinds of continuation, " +" and the 31 blanks with a bar, belong to a.zip, so each foot
// counts one file. Three areas show that a list ending inside a description also leaves the next
// area in order.
TEST_F(GenerationRunTest, ListsEndingInContinuationsAllGetTheirFoot) {
    areas({{"One", "lists\\a.bbs", "N", "001.html"},
           {"Two", "lists\\a.bbs", "N", "002.html"},
           {"Three", "lists\\a.bbs", "N", "003.html"}});
    app.write("lists/a.bbs", crlfLines({"a.zip        one", " +more", Blanks31 + "|more"}));
    RunOutcome outcome = run({No});
    for (const char* page : {"www/001.html", "www/002.html", "www/003.html"}) {
        const std::string text = app.read(page);
        EXPECT_TRUE(text.ends_with(foot(1))) << page;
    }
    EXPECT_EQ(outcome.pagesWritten, 3);
}

// A missing area base and an empty one mean the same: no areas, no failure, and an index all the
// same. The first round needs the folder without the file, so the order of the two values matters.
TEST_F(GenerationRunTest, EmptyAreaBase) {
    for (bool fileExists : {false, true}) {
        if (fileExists) {
            app.write("gacfg.dat", "");
        }
        RunOutcome outcome = run({No});
        EXPECT_EQ(outcome.pagesWritten, 0);
        EXPECT_EQ(events(), (std::vector<std::string>{Hide, Credits, TakesTime, Preview}));
        EXPECT_EQ(app.listing("www"), ".keep idxfilebase.html");
    }
}

// The empty page file makes the target the web root folder itself, hence the "www/" in the
// failure. The second area is still reported as "page: 2", its place among the records, and not as
// the first page written.
TEST_F(GenerationRunTest, AreaPageThatCannotBeCreatedIsSkippedAndReported) {
    // The list of the failed area is not read: the first entry of the next area is then
    // the first of the run and gets its rule.
    areas({{"Broken", "lists\\one.bbs", "N", ""}, {"Two", "lists\\two.bbs", "N", "002.html"}});
    app.write("lists/one.bbs", crlfLines({"projx_1.zip  disk 1"}));
    app.write("lists/two.bbs", crlfLines({"projx_2.zip  disk 2"}));
    RunOutcome outcome = run({No});

    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].what(), (app / "www/").string());
    EXPECT_FALSE(outcome.failures[0].reason().empty());
    EXPECT_EQ(outcome.pagesWritten, 1);
    EXPECT_TRUE(outcome.indexWritten);
    EXPECT_NE(app.read("www/002.html").find("<hr>\r\n<A NAME"), std::string::npos);
    const std::string failed =
        std::string("box: ") + PagesFailedText + "\n" + outcome.failures[0].message();
    EXPECT_EQ(events(), (std::vector<std::string>{Hide, Credits, TakesTime, "page: 2 Two 1", failed,
                                                  Preview}));
    // Box 0 is the notice shown before the pages, so the failure box is number 1.
    EXPECT_EQ(recorder->record.boxes.at(1).icon, MessageIcon::Stop);
    EXPECT_EQ(recorder->record.boxes.at(1).title, "Kolvane");
}

// The web root lies below a plain file, so no page can be created and each target fails with the
// system's reason. Because the index fails too, no preview is offered, which the empty script
// confirms.
TEST_F(GenerationRunTest, MissingOutputFolderFailsEveryPageAndAsksNoPreview) {
    app.write("file", "");
    settings.webRoot = "file\\www";
    // 21 areas and the index make 22 failures, two more than the box names one by one.
    std::initializer_list<Area> many = {
        {"A01", "l", "N", "001.html"}, {"A02", "l", "N", "002.html"}, {"A03", "l", "N", "003.html"},
        {"A04", "l", "N", "004.html"}, {"A05", "l", "N", "005.html"}, {"A06", "l", "N", "006.html"},
        {"A07", "l", "N", "007.html"}, {"A08", "l", "N", "008.html"}, {"A09", "l", "N", "009.html"},
        {"A10", "l", "N", "010.html"}, {"A11", "l", "N", "011.html"}, {"A12", "l", "N", "012.html"},
        {"A13", "l", "N", "013.html"}, {"A14", "l", "N", "014.html"}, {"A15", "l", "N", "015.html"},
        {"A16", "l", "N", "016.html"}, {"A17", "l", "N", "017.html"}, {"A18", "l", "N", "018.html"},
        {"A19", "l", "N", "019.html"}, {"A20", "l", "N", "020.html"}, {"A21", "l", "N", "021.html"},
    };
    areas(many);
    RunOutcome outcome = run({});

    EXPECT_EQ(outcome.pagesWritten, 0);
    EXPECT_FALSE(outcome.indexWritten);
    ASSERT_EQ(outcome.failures.size(), 22u);
    EXPECT_EQ(outcome.failures[0].message(),
              (app / "file" / "www" / "001.html").string() + ": Not a directory");
    EXPECT_EQ(outcome.failures[21].what(), (app / "file" / "www" / "idxfilebase.html").string());

    std::string failed = std::string("box: ") + PagesFailedText;
    // The box lists the first 20 failures in the order in which they were met and sums up the
    // rest: 22 less 20 gives "and 2 more".
    for (int i = 0; i < 20; ++i) {
        failed += "\n" + outcome.failures[i].message();
    }
    failed += "\nand 2 more";
    EXPECT_EQ(events(), (std::vector<std::string>{Hide, Credits, TakesTime, failed}));
}

// The run does not create the folder "sub", so the page fails. The Yes answers the question about
// the missing index. The failure box then stands where the closing box would be, so the operator
// is not told that the files are ready.
TEST_F(GenerationRunTest, FailureWithoutIndexTakesThePlaceOfReady) {
    options.createIndex = false;
    areas({{"Broken", "l", "N", "sub\\001.html"}});
    RunOutcome outcome = run({Yes});
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].message(),
              (app / "www" / "sub" / "001.html").string() + ": No such file or directory");
    EXPECT_EQ(events(), (std::vector<std::string>{Hide, Credits, NoIndex, TakesTime,
                                                  std::string("box: ") + PagesFailedText + "\n" +
                                                      outcome.failures[0].message()}));
}

class GenerationRunFaults : public GenerationRunTest,
                            public testing::WithParamInterface<FaultyFileSystem::Fault> {};

// Whether creating, appending or committing fails, the old page has to stay as it was, no
// temporary file may remain, and the areas after it are still built. The failed page gives no
// event of its own and shows up in the failure box, which comes before the preview question.
TEST_P(GenerationRunFaults, FailedPageLeavesTheOldFileAndTheRunGoesOn) {
    FaultyFileSystem faulty(GetParam(), 0, "002.html");
    fileSystem = &faulty;
    areas({{"One", "lists\\a.bbs", "N", "001.html"},
           {"Two", "lists\\a.bbs", "N", "002.html"},
           {"Three", "lists\\a.bbs", "N", "003.html"}});
    app.write("lists/a.bbs", crlfLines({"a.zip        one"}));
    app.write("www/002.html", "old page");
    RunOutcome outcome = run({No});

    EXPECT_EQ(app.read("www/002.html"), "old page");
    EXPECT_EQ(app.listing("www"), ".keep 001.html 002.html 003.html idxfilebase.html");
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].what(), (app / "www" / "002.html").string());
    EXPECT_FALSE(outcome.failures[0].reason().empty());
    EXPECT_EQ(outcome.pagesWritten, 2);
    EXPECT_TRUE(outcome.indexWritten);
    EXPECT_EQ(events(),
              (std::vector<std::string>{
                  Hide, Credits, TakesTime, "page: 1 One 1", "page: 3 Three 1",
                  std::string("box: ") + PagesFailedText + "\n" + outcome.failures[0].message(),
                  Preview}));
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerationRunFaults,
                         testing::Values(FaultyFileSystem::Fault::CreateFails,
                                         FaultyFileSystem::Fault::AppendFails,
                                         FaultyFileSystem::Fault::CommitFails),
                         [](const auto& info) {
                             // A fault added to the list above needs a case here too, since the
                             // test framework does not accept an empty name for a parameterized
                             // test.
                             switch (info.param) {
                                 case FaultyFileSystem::Fault::CreateFails:
                                     return "CreateFails";
                                 case FaultyFileSystem::Fault::AppendFails:
                                     return "AppendFails";
                                 case FaultyFileSystem::Fault::CommitFails:
                                     return "CommitFails";
                             }
                             return "";
                         });

// The index is written after the pages, so the page of the one area is reported before the
// failure. An old index is still in the folder, but without a new one no preview is offered, and a
// question would fail the empty script.
TEST_F(GenerationRunTest, IndexPageThatCannotBeWrittenIsReportedWithoutPreview) {
    FaultyFileSystem faulty(FaultyFileSystem::Fault::CommitFails, 0, "idxfilebase.html");
    fileSystem = &faulty;
    areas({{"One", "lists\\a.bbs", "N", "001.html"}});
    app.write("lists/a.bbs", "");
    app.write("www/idxfilebase.html", "old index");
    RunOutcome outcome = run({});
    EXPECT_FALSE(outcome.indexWritten);
    EXPECT_EQ(app.read("www/idxfilebase.html"), "old index");
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(events(),
              (std::vector<std::string>{Hide, Credits, TakesTime, "page: 1 One 0",
                                        std::string("box: ") + PagesFailedText + "\n" +
                                            indexPath() + ": " + outcome.failures[0].reason()}));
}

// The bytes 90 and 82 are a capital and a small e with an acute accent in the DOS code pages. The
// list ends its lines with a bare line feed, and the byte 1a ends the list itself, so what follows
// it must not reach the page.
TEST_F(GenerationRunTest, ListFileOfALinuxBoardThroughTheRun) {
    areas({{"Linux", "lists\\linux.bbs", "N", "001.html"}});
    app.write("lists/linux.bbs",
              "CAF\x90.ZIP     Caf\x82 <menu>\n\x1a"
              "junk\n");
    run({No});
    const std::string page = app.read("www/001.html");
    // Both letters become 233, because the name is put in lower case before it is shown. The angle
    // brackets of the description are escaped, unlike those in the name of an area.
    EXPECT_NE(page.find("<B>caf&#233;.zip</B>"), std::string::npos);
    EXPECT_NE(page.find("\r\ncaf&#233; &lt;menu&gt;\r\n"), std::string::npos);
    EXPECT_EQ(page.find("junk"), std::string::npos);
    for (char c : page) {
        // The cast matters where char is signed: a byte above 7f would be negative there and would
        // pass the comparison.
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    }
}

// What a killed run left, of every file a run writes in the web root and whichever
// extras either chose, as it is left where there is no /proc or no unnamed file.
TEST_F(GenerationRunTest, TemporaryFilesThatAKilledRunLeftAreRemoved) {
    // The second page lies in a subfolder that the run does not make itself. It exists because
    // leaving a temporary file in it creates it, so that has to happen before the run.
    areas({{"Games", "lists\\games.bbs", "N", "001.html"},
           {"Tools", "lists\\tools.bbs", "N", "sub/002.html"}});
    app.write("lists/games.bbs", crlfLines({"a.zip        one"}));
    app.write("lists/tools.bbs", crlfLines({"b.zip        two"}));
    // Whether a temporary file is a leftover depends on the process number in its name. One of an
    // ended process is, and so is one with this process's number that was there before the run
    // wrote anything. The parent process is certainly still running, so a file with its number has
    // to stay.
    const std::string killed = std::to_string(test::endedProcessId());
    const std::string ours = std::to_string(::getpid());
    const std::string running = std::to_string(::getppid());
    // Called anew in each round, because the run of the round before has removed these files. The
    // names include those of the extras, which have to go even in the round that writes no extras.
    const auto leaveTemporaries = [&] {
        for (const char* name : {"001.html", "idxfilebase.html", "files.json", "searchindex.txt",
                                 "search.js", "newfiles.html", "newfiles.atom"}) {
            app.write("www/." + std::string(name) + "." + killed + ".5", "half a file");
        }
        app.write("www/sub/.002.html." + killed + ".5", "half a page");
        // A killed run of the same process number, as in a container every run may be.
        app.write("www/.files.json." + ours + ".6", "left under this number");
    };
    // Not ours, or not left: stay.
    const std::vector<std::string> kept = {
        ".files.json." + killed + ".5~",  ".files.json." + running + ".7",
        ".files.json." + killed,          ".files.json.swp",
        ".myfiles.json." + killed + ".5", ".notes.txt." + killed + ".7",
        "files.json." + killed + ".5",
    };
    // Each of these misses the pattern in one respect: something after the number, a running
    // process, no second number, a target that this board does not have, or no leading dot. They
    // are written once, before both rounds, and so have to outlast two runs.
    for (const std::string& name : kept) {
        app.write("www/" + name, "someone else's");
    }
    // The round without extras comes first, while the folder cannot yet hold any of their files.
    // In the other order the files of the extras would be there before the round that expects
    // none.
    for (const bool withExtras : {false, true}) {
        SCOPED_TRACE(withExtras ? "every extra" : "no extra");
        extras = withExtras ? SiteExtras{true, 30, true, true} : SiteExtras{};
        leaveTemporaries();
        run({No});
        std::vector<std::string> expected = kept;
        expected.insert(expected.end(), {".keep", "001.html", "idxfilebase.html", "sub"});
        if (withExtras) {
            expected.insert(expected.end(), {"files.json", "newfiles.atom", "newfiles.html",
                                             "search.js", "searchindex.txt"});
        }
        // The process numbers in the names differ from run to run, and with them the order of the
        // names, so the expected listing has to be sorted here instead of written out.
        std::sort(expected.begin(), expected.end());
        std::string listing;
        for (const std::string& name : expected) {
            listing += (listing.empty() ? "" : " ") + name;
        }
        EXPECT_EQ(app.listing("www"), listing);
        EXPECT_EQ(app.listing("www/sub"), "002.html");
        for (const std::string& name : kept) {
            EXPECT_EQ(app.read("www/" + name), "someone else's") << name;
        }
    }
}

// A web server that opened the old pages before the run (a download under way, a
// cache of open files) sends their old texts whole: no page of the run is written
// into a file that was a page.
TEST_F(GenerationRunTest, AReaderThatHoldsAnOldPageReadsItWholeAfterTheRun) {
    areas({{"Games", "lists\\games.bbs", "N", "001.html"},
           {"Tools", "lists\\tools.bbs", "N", "002.html"},
           {"Text", "lists\\text.bbs", "N", "003.html"}});
    // Writes all three lists with the given count of entries, named after the list's first letter,
    // as in "g0.zip      old games". Both the version and the count change the text of a page.
    const auto lists = [this](const std::string& version, int lines) {
        for (const char* list : {"games", "tools", "text"}) {
            std::string text;
            for (int i = 0; i < lines; ++i) {
                text += std::string(list).substr(0, 1) + std::to_string(i) + ".zip      " +
                        version + " " + list + "\r\n";
            }
            app.write("lists/" + std::string(list) + ".bbs", text);
        }
    };
    // One page after the other, so that each page's old file is free before the next.
    jobs = 1;
    // The old pages have 1000 entries, so the new ones are once much shorter and once much longer.
    // A page written into an old file would show as a cut text in one round and as foreign bytes
    // in the other.
    for (const int newLines : {10, 2000}) {
        SCOPED_TRACE(std::to_string(newLines) + " entries in the new pages");
        lists("old", 1000);
        run({No});
        std::vector<std::string> oldTexts;
        std::vector<int> readers;
        for (const char* page : {"001.html", "002.html", "003.html", "idxfilebase.html"}) {
            oldTexts.push_back(app.read("www/" + std::string(page)));
            // The open descriptor stays with the file itself and not with its name, so it still
            // reaches the old text after another file has taken the name.
            readers.push_back(::open((app / "www" / page).c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_GE(readers.back(), 0);
        }
        lists("new", newLines);
        // Switching between two colours makes the pages of the second run differ from the old ones
        // in both rounds, whatever the lists say. A page with an equal text would keep its old
        // file and prove nothing about replacing it.
        options.backgroundColor =
            options.backgroundColor == PageColor::Blue ? PageColor::Gray : PageColor::Blue;
        run({No});
        for (size_t i = 0; i < readers.size(); ++i) {
            std::string held;
            char piece[4096];
            // Reads from the offset held.size(), so the position grows with the text. The loop
            // ends at the end of the file and also on an error, in which case the text is short
            // and the comparison below fails.
            for (ssize_t got; (got = ::pread(readers[i], piece, sizeof piece,
                                             static_cast<off_t>(held.size()))) > 0;) {
                held.append(piece, static_cast<size_t>(got));
            }
            // Compares inside EXPECT_TRUE so that a failure prints the two sizes and not two texts
            // of a thousand entries.
            EXPECT_TRUE(held == oldTexts[i]) << "page " << i + 1 << ": " << held.size()
                                             << " bytes held, " << oldTexts[i].size() << " old";
            ::close(readers[i]);
        }
        // Makes sure that the second run really replaced a page, since the readers would also find
        // their old texts if nothing had been written.
        EXPECT_NE(app.read("www/002.html"), oldTexts[1]);
        EXPECT_EQ(app.listing("www"), ".keep 001.html 002.html 003.html idxfilebase.html");
    }
}

// The run clears and finishes the file system it writes through: leftovers before
// the first file, and what it left for later once the last file is written.
TEST_F(GenerationRunTest, ClearsAndFinishesItsFileSystem) {
    // Passes each call on to the real file system and notes it on the way, so the run behaves as
    // usual while the order of its calls can be checked.
    class Finished final : public FileSystem {
    public:
        Status createReplacing(const std::filesystem::path& target, Durability durability,
                               std::unique_ptr<WritableFile>& file) override {
            // Once set this stays set, so a single file created after any finish() is enough to
            // fail the test, however many calls follow.
            createdAfterFinish = createdAfterFinish || finishes > 0;
            return FileSystem::system().createReplacing(target, durability, file);
        }
        void finish() override {
            ++finishes;
            FileSystem::system().finish();
        }
        void removeLeftovers(const std::filesystem::path& folder,
                             const std::set<std::string>& names) override {
            // Kept under the folder's last name, here "www". A second call for the same folder
            // would replace the names of the first and not add to them.
            cleared[folder.filename().string()] = names;
            FileSystem::system().removeLeftovers(folder, names);
        }
        std::map<std::string, std::set<std::string>> cleared;
        int finishes = 0;
        bool createdAfterFinish = false;
    } finished;
    fileSystem = &finished;
    areas({{"Games", "lists\\games.bbs", "N", "001.html"}});
    app.write("lists/games.bbs", crlfLines({"a.zip        one"}));
    run({No});
    EXPECT_GE(finished.finishes, 1);
    // Before writing: the leftovers of the files it writes, through the same seam.
    ASSERT_EQ(finished.cleared.size(), 1u);
    EXPECT_TRUE(finished.cleared["www"].contains("001.html"));
    EXPECT_TRUE(finished.cleared["www"].contains("idxfilebase.html"));
    EXPECT_FALSE(finished.createdAfterFinish);
    EXPECT_EQ(app.listing("www"), ".keep 001.html idxfilebase.html");
}

// The second run finds the same lists and options. The test holds whether that run writes the page
// again or leaves the one it finds.
TEST_F(GenerationRunTest, SecondRunWritesTheSamePages) {
    areas({{"Games", "lists\\games.bbs", "N", "001.html"}});
    app.write("lists/games.bbs", crlfLines({"a.zip        one"}));
    run({No});
    const std::string first = app.read("www/001.html");
    run({No});
    EXPECT_EQ(app.read("www/001.html"), first);
}

// The bad value is on the third line, which the message names after the path together with the
// values allowed. The scripted No is never used: the box about the readings is the only one, and
// the web root stays empty but for .keep.
TEST_F(GenerationRunTest, AReadingFileWithAnErrorStopsTheRunBeforeAnyPage) {
    areas({{"Games", "lists\\games.bbs", "N", "001.html"}});
    app.write("lists/games.bbs", crlfLines({"a.zip        one"}));
    app.write("lists.ini", crlfLines({"[*]", "read = lenient", "links = dsk"}));
    const RunOutcome outcome = run({No});
    EXPECT_EQ(outcome.end, RunOutcome::End::ReadingsInvalid);
    ASSERT_EQ(recorder->record.boxes.size(), 1u);
    EXPECT_EQ(recorder->record.boxes[0].id, MessageId::ListReadingsInvalid);
    EXPECT_EQ(recorder->record.boxes[0].text, std::string(ListReadingsInvalidText) + "\n" +
                                                  (app / "lists.ini").string() +
                                                  ":3: \"dsk\" is no value of links (text, disk)");
    EXPECT_EQ(app.listing("www"), ".keep");
}

// The board's three layouts, read without lists.ini and with one that says what the
// defaults say.
TEST_F(GenerationRunTest, AReadingFileOfTheDefaultsLeavesEveryPageAsItWas) {
    areas({{"Games", "lists\\games.bbs", "N", "001.html"},
           {"Utilities", "lists\\utils.bbs", "E", "002.html"},
           {"Demos", "lists\\demos.lst", "L", "003.html"}});
    const std::filesystem::path board = KOLVANE_EXAMPLE_BOARD;
    // Copies the files directly in the folder, but not those of any folder below it, since no
    // option asks for more.
    std::filesystem::copy(board / "lists", app / "lists");
    run({No});
    const std::string pages[] = {app.read("www/001.html"), app.read("www/002.html"),
                                 app.read("www/003.html"), app.read("www/idxfilebase.html")};
    // An empty file, a general section and a section for one list next to the general one. "exact"
    // and "lower" are what a list gets without any lists.ini, so none of the three may change a
    // page.
    for (const std::string& text :
         {std::string(), crlfLines({"# as before", "[*]", "read = exact", "case = lower"}),
          crlfLines({"[lists\\games.bbs]", "read = exact", "[*]", "case = lower"})}) {
        app.write("lists.ini", text);
        EXPECT_EQ(run({No}).end, RunOutcome::End::Finished);
        EXPECT_EQ(app.read("www/001.html"), pages[0]) << text;
        EXPECT_EQ(app.read("www/002.html"), pages[1]) << text;
        EXPECT_EQ(app.read("www/003.html"), pages[2]) << text;
        EXPECT_EQ(app.read("www/idxfilebase.html"), pages[3]) << text;
    }
}

// Three copies of one list show how the sections combine: the general one sets lenient reading and
// the kept case for all, and a list's own section adds to it. " New games:" is no entry, so a list
// has two, and the one missing on disk is hidden, linked or marked depending on the section.
TEST_F(GenerationRunTest, EachListIsReadAsItsSectionSaysWithItsFilesFolder) {
    areas({{"Games", "lists\\games.bbs", "N", "001.html"},
           {"More games", "lists\\more.bbs", "N", "002.html"},
           {"Old games", "old\\files.bbs", "N", "003.html"}});
    const std::string list = crlfLines({" New games:", "Game1.ZIP    A game", "GONE.ZIP     Gone"});
    app.write("lists/games.bbs", list);
    app.write("lists/more.bbs", list);
    app.write("old/files.bbs", list);
    app.write("files/games/GAME1.zip", "");
    app.write("old/game1.zip", "");
    app.write("lists.ini",
              crlfLines({"[*]", "read = lenient", "case = keep", "", "[lists\\games.bbs]",
                         "links = disk", "files = files\\games", "missing = hide", "",
                         "[old\\files.bbs]", "links = disk", "missing = mark"}));
    run({No});
    const std::string games = app.read("www/001.html");
    // The link takes the name from the disk, GAME1.zip, while the text keeps the spelling of the
    // list, Game1.ZIP. The two are matched without regard to case.
    EXPECT_NE(games.find("<A HREF=\"/files/GAME1.zip\"><FONT FACE=ARIAL SIZE=3><B>Game1.ZIP</B>"),
              std::string::npos)
        << games;
    EXPECT_EQ(games.find("GONE"), std::string::npos);
    // The hidden entry is left out of the count too, so the foot says 1 although the list names
    // two files.
    EXPECT_NE(games.find("Number of files in current area: 1 "), std::string::npos);

    // [*] alone: lenient and as written, links as shown, no files folder read.
    const std::string more = app.read("www/002.html");
    EXPECT_NE(more.find("<A HREF=\"/files/Game1.ZIP\">"), std::string::npos) << more;
    EXPECT_NE(more.find("<A HREF=\"/files/GONE.ZIP\">"), std::string::npos);
    EXPECT_NE(more.find("Number of files in current area: 2 "), std::string::npos);

    // Without a folder of its own the list's own folder holds the files.
    const std::string old = app.read("www/003.html");
    EXPECT_NE(old.find("<A HREF=\"/files/game1.zip\">"), std::string::npos) << old;
    EXPECT_NE(old.find("<B>GONE.ZIP</B> (offline)"), std::string::npos);
}

// encoding = guess: each list in the code page its own bytes tell, the check reading
// it so too.
TEST_F(GenerationRunTest, EncodingGuessReadsEachListInItsOwnCodePage) {
    // Some literals below are split after an escape because a hex escape takes in every hex digit
    // that follows: without the break, the "a" and "b" of "able" would become part of the byte e9.
    areas({{"Russian", "lists\\ru.bbs", "N", "001.html"},
           {"Western", "lists\\west.bbs", "N", "002.html"}});
    // "Программа для работы с модемом, новая версия" in CP866.
    app.write("lists/ru.bbs",
              crlfLines({"MODEM.ZIP    \x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0 \xa4\xab\xef "
                         "\xe0\xa0\xa1\xae\xe2\xeb \xe1 \xac\xae\xa4\xa5\xac\xae\xac, "
                         "\xad\xae\xa2\xa0\xef \xa2\xa5\xe0\xe1\xa8\xef"}));
    // Latin-1.
    app.write("lists/west.bbs", crlfLines({"CAFE.ZIP     Le caf\xe9 \xe9tait tr\xe8s agr\xe9"
                                           "able",
                                           "GRUSS.ZIP    Sch\xf6ne Gr\xfc\xdf"
                                           "e f\xfcr M\xfcnchen"}));
    app.write("lists.ini", crlfLines({"[*]", "encoding = guess"}));
    run({No});
    // The numbers come from the first four bytes of the description: 8f, e0, ae and a3 are the
    // letters 1055, 1088, 1086 and 1075 in CP866. In another code page the same bytes would give
    // other numbers.
    EXPECT_NE(app.read("www/001.html").find("&#1055;&#1088;&#1086;&#1075;"), std::string::npos);
    const std::string west = app.read("www/002.html");
    // In Latin-1 a byte is its own character number, so e9 gives 233, fc gives 252 and df gives
    // 223.
    EXPECT_NE(west.find("caf&#233; &#233;tait"), std::string::npos) << west;
    EXPECT_NE(west.find("gr&#252;&#223;e"), std::string::npos);

    std::vector<std::string> findings;
    // The check reads the board from the app folder by itself, without the run's settings or
    // recorder. Its findings have to be empty, so a list in either code page gives it nothing to
    // report.
    checkLists(app.path(), [&](const std::filesystem::path&, const ListFinding& finding) {
        findings.push_back(finding.text);
    });
    EXPECT_EQ(findings, std::vector<std::string>{});
}

// A folder of uploads and an empty list is an area of its own; the area after it
// follows the last file it added, as the separator between them shows.
TEST_F(GenerationRunTest, EmptyListWithUnlistedShowPublishesItsFolder) {
    // With no entries in the list, the two from the folder are all the page has. Neither the list
    // file itself nor a file whose name starts with a dot is published, although both lie in the
    // folder.
    areas({{"Uploads", "uploads\\files.bbs", "N", "001.html"},
           {"Next", "lists\\next.bbs", "N", "002.html"}});
    app.write("uploads/files.bbs", "");
    app.write("uploads/NEWGAME1.ZIP", "12345");
    app.write("uploads/alpha.txt", "");
    app.write("uploads/.upload-log", "");
    app.write("lists/next.bbs", crlfLines({"NEWGAME2.ZIP A second game", "OTHER.ZIP    Other"}));
    app.write("lists.ini", crlfLines({"[uploads\\files.bbs]", "unlisted = show"}));
    run({No});
    const std::string uploads = app.read("www/001.html");
    EXPECT_NE(uploads.find("Number of files in current area: 2 "), std::string::npos) << uploads;
    // The order ignores case: compared as bytes, the capital N of NEWGAME1.ZIP would come before
    // the small a of alpha.txt.
    EXPECT_LT(uploads.find("<B>alpha.txt</B>"), uploads.find("<B>newgame1.zip</B>"));
    EXPECT_NE(uploads.find("Size: <B>5</B>"), std::string::npos);
    EXPECT_EQ(uploads.find("files.bbs"), std::string::npos);
    EXPECT_EQ(uploads.find("upload-log"), std::string::npos);
    // newgame2 is alike in five letters to newgame1: no separator before it.
    EXPECT_EQ(app.read("www/002.html").find("<hr>\r\n<A NAME=\" 1 \">"), std::string::npos);
}

// An unmounted disk is no empty folder: every reading that looks into the files folder
// fails the area's page with the system's reason and keeps the old page, and the next
// area follows the one before the failed one.
TEST_F(GenerationRunTest, FilesFolderThatCannotBeReadFailsThePageAndKeepsTheOldOne) {
    // The failing area stands between two good ones with related names, so the last page shows
    // which entry it follows. If the failed area's other_2 counted as the last entry, projx_3
    // would get a rule.
    areas({{"Games", "lists\\games.bbs", "N", "001.html"},
           {"More", "lists\\more.bbs", "N", "002.html"},
           {"Last", "lists\\last.bbs", "N", "003.html"}});
    full = true;  // each time all three are built
    app.write("lists/games.bbs", crlfLines({"projx_1.zip  disk 1"}));
    app.write("lists/more.bbs", crlfLines({"other_2.zip  disk 2"}));
    app.write("lists/last.bbs", crlfLines({"projx_3.zip  disk 3"}));
    app.write("plain", "a file, not a folder");
    // The two folders fail for different reasons, one because it does not exist and one because
    // its path leads through a plain file. With three readings each, that makes six rounds, and
    // each has to give the same outcome.
    for (const char* folder : {"gone", "plain\\files"}) {
        for (const char* reading : {"missing = hide", "links = disk", "details = disk"}) {
            SCOPED_TRACE(std::string(folder) + ", " + reading);
            app.write("www/002.html", "the old page");
            app.write("lists.ini",
                      crlfLines({"[lists\\more.bbs]", reading, std::string("files = ") + folder}));
            const RunOutcome outcome = run({No});

            ASSERT_EQ(outcome.failures.size(), 1u);
            const std::filesystem::path path = resolveStoredPath(folder, app.path());
            EXPECT_EQ(outcome.failures[0].what(), (app / "www/002.html").string());
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means that the reason begins with this text. The system's own words after it are
            // left open, since they differ between the two folders.
            EXPECT_EQ(outcome.failures[0].reason().rfind(
                          "the files folder " + path.string() + " cannot be read: ", 0),
                      0u)
                << outcome.failures[0].reason();
            EXPECT_EQ(app.read("www/002.html"), "the old page");
            EXPECT_EQ(outcome.pagesWritten, 2);
            // projx_3 is alike in five letters to projx_1, the last entry written.
            EXPECT_EQ(app.read("www/003.html").find("<hr>\r\n<A NAME"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace kolvane
