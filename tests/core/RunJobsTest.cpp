// The area pages written by many worker threads against the same run on one: every
// page, every message and the outcome must be the same. The board is built so that
// nearly every area's first separator depends on the areas before it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "core/run/GenerationRun.h"
#include "core/site/AreaPage.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FifoWriter.h"
#include "tests/support/FileText.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::TempFolder;

const std::string Blanks31(31, ' ');

// A list for each kind of area end: where the name that the next area compares with
// comes from.
std::string listText(int area) {
    const std::string n = std::to_string(area);
    switch (area % 12) {
        case 0:  // the next area starts with a name alike
            return crlfLines({"tools_" + n + ".zip  a tool", "projx_" + n + ".zip  disk"});
        case 1:  // starts alike the end of the area before
            return crlfLines({"projx_a" + n + ".zip one", "projx_b.zip  two", " +more"});
        case 2:  // no entry at all: the name comes from further back
            return crlfLines({Blanks31 + "| only a continuation", ""});
        case 3:  // empty
            return "";
        case 4:  // ends in continuations and blank lines
            return crlfLines({"PROJX_C.ZIP  upper case", Blanks31 + "more", "", " "});
        case 5:  // beyond ASCII, lower-cased by the reader
            return crlfLines({"\xC3\x84RGER_" + n + ".ZIP  \xC3\xA4rger",
                              "\x8E"
                              "RGER.ZIP cp437"});
        case 6:  // the text ends at Ctrl-Z; the entry after it is not there
            return crlfLines({"rger_z.zip   before"}) + "\x1A" + crlfLines({"zzzzz.zip   after"});
        case 7:  // CR alone ends the lines
            return "projx_d.zip  one\rprojx_e.zip  two\r";
        case 8:
            return crlfLines({"projy_" + n + ".zip  a", "projy_" + n + "b.zip  b"});
        case 9:  // a line longer than the reader keeps
            return crlfLines({"projy_long.zip " + std::string(70000, 'x'), "proj.zip"});
        case 10:
            return crlfLines({"proj_" + n + ".zip   tail"});
        default:
            return crlfLines({"projy_q.zip  one"});
    }
}

struct BoardArea {
    std::string list;  // as stored in gacfg.dat
    std::string format;
    std::string page;
};

class RunJobs : public testing::Test {
protected:
    void SetUp() override {
        test::TestBoard{
            .settings = {{"Board", "http://board.example", "sysop@board.example", "www", "true"}},
            .areaBase = false}
            .write(app.path());
        settings.siteName = "Board";
        settings.webmasterEmail = "sysop@board.example";
        settings.webRoot = "www";
        settings.browserPath = "true";
    }

    void writeAreaBase(const std::vector<BoardArea>& areas) {
        std::vector<test::TestArea> written;
        for (size_t i = 0; i < areas.size(); ++i) {
            written.push_back({.name = "Area " + std::to_string(i + 1),
                               .listPath = areas[i].list,
                               .layout = areas[i].format,
                               .virtualPath = "/files/" + std::to_string(i + 1) + "/",
                               .page = areas[i].page});
        }
        test::writeAreas(app.path(), written);
    }

    // The site after a run into an empty web root, and everything the run said.
    struct Site {
        std::map<std::string, std::string> pages;
        std::vector<std::string> events;
        int pagesWritten = 0;
        std::vector<std::string> failures;
    };

    // fresh: into an empty web root, else over the pages of the run before.
    Site run(int jobs, FileSystem& fileSystem = FileSystem::system(), bool fresh = true) {
        if (fresh) {
            std::filesystem::remove_all(app / "www");
        }
        std::filesystem::create_directories(app / "www");
        test::ScriptedOperator recorder(test::questionScript({MessageAnswer::No}));
        RunSetup setup;
        setup.appFolder = app.path();
        setup.fileSystem = &fileSystem;
        setup.jobs = jobs;
        // Every page built, as the runs compared build them.
        setup.full = true;
        const RunOutcome outcome = GenerationRun(recorder, setup).run(options, settings);
        EXPECT_EQ(recorder.record.unscripted, std::vector<std::string>{}) << "unscripted questions";
        Site site;
        for (const auto& item : std::filesystem::directory_iterator(app / "www")) {
            const std::string name = item.path().filename().string();
            site.pages[name] = app.read("www/" + name);
        }
        site.events = recorder.record.events;
        site.pagesWritten = outcome.pagesWritten;
        for (const Status& failure : outcome.failures) {
            site.failures.push_back(failure.message());
        }
        return site;
    }

    void expectSame(const Site& one, const Site& many) {
        EXPECT_EQ(many.events, one.events);
        EXPECT_EQ(many.pagesWritten, one.pagesWritten);
        EXPECT_EQ(many.failures, one.failures);
        ASSERT_EQ(many.pages.size(), one.pages.size());
        for (const auto& [name, text] : one.pages) {
            EXPECT_TRUE(many.pages.at(name) == text) << name << " differs";
        }
    }

    TempFolder app;
    ProgramSettings settings;
    PageOptions options;
};

TEST_F(RunJobs, ManyThreadsWriteWhatOneWrites) {
    std::vector<BoardArea> areas;
    for (int a = 1; a <= 60; ++a) {
        const std::string n = std::to_string(a);
        app.write("lists/" + n + ".bbs", listText(a));
        areas.push_back(
            {"lists\\" + n + ".bbs", a % 7 == 3 ? "x" : (a % 3 ? "N" : "E"), n + ".html"});
    }
    // A missing list, a page that cannot be created, two areas that write one page,
    // and a list that is a FIFO, each between areas whose names are alike.
    areas[20].list = "lists\\missing.bbs";
    areas[30].page = "nowhere/31.html";
    areas[41].page = "40.html";
    // The first of the two takes longest, so that the second would be done first.
    std::string longList;
    for (int line = 0; line < 20000; ++line) {
        longList += "many_" + std::to_string(line) + ".zip  one of many\r\n";
    }
    app.write("lists/40.bbs", longList);
    areas[51].list = "lists\\fifo";
    ASSERT_EQ(::mkfifo((app / "lists" / "fifo").c_str(), 0644), 0);
    const std::string fifoText = crlfLines({"projx_f.zip  from the fifo", "tools_f.zip  more"});
    writeAreaBase(areas);
    // Lists whose own reading decides their last entry: read leniently, in their case,
    // and one whose entries without a file are left out.
    app.write("lists.ini",
              crlfLines({"[lists\\13.bbs]", "read = lenient", "[lists\\16.bbs]", "case = keep",
                         "[lists\\25.bbs]", "missing = hide", "files = files"}));
    app.write("lists/13.bbs", crlfLines({"projx_a13.zip one", " Uploaded by the sysop."}));
    app.write("lists/14.bbs", crlfLines({"projx_14.zip  alike, unless read by the columns"}));
    app.write("lists/16.bbs", crlfLines({"PROJX_K.ZIP  kept"}));
    app.write("lists/17.bbs", crlfLines({"projx_17.zip  alike, unless lower-cased"}));
    app.write("files/projx_2.zip", "");
    app.write("lists/25.bbs", crlfLines({"projx_2.zip  one", "tools_25.zip two, no file"}));
    app.write("lists/26.bbs", crlfLines({"projx_26.zip  alike, unless the hidden one counts"}));

    Site one;
    {
        test::FifoWriter writer(app / "lists" / "fifo", fifoText);
        one = run(1);
    }
    ASSERT_EQ(one.failures.size(), 1u);
    EXPECT_NE(one.pages.at("52.html").find("tools_f.zip"), std::string::npos);
    for (int jobs : {2, 3, 8, 0}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        test::FifoWriter writer(app / "lists" / "fifo", fifoText);
        expectSame(one, run(jobs));
    }
}

TEST_F(RunJobs, WithoutSeparatorsOrAreasTheRunsAgreeToo) {
    for (bool withAreas : {false, true}) {
        std::vector<BoardArea> areas;
        for (int a = 1; withAreas && a <= 12; ++a) {
            app.write("lists/" + std::to_string(a) + ".bbs", listText(a));
            areas.push_back(
                {"lists\\" + std::to_string(a) + ".bbs", "N", std::to_string(a) + ".html"});
        }
        writeAreaBase(areas);
        options.separateArchives = false;
        expectSame(run(1), run(0));
    }
}

TEST_F(RunJobs, FailuresComeInAreaOrder) {
    std::vector<BoardArea> areas;
    for (int a = 1; a <= 20; ++a) {
        app.write("lists/" + std::to_string(a) + ".bbs", listText(a));
        areas.push_back({"lists\\" + std::to_string(a) + ".bbs", "N",
                         std::to_string(a) + (a % 4 ? ".html" : ".full")});
    }
    writeAreaBase(areas);
    // The disk is full for every fourth page, after a few bytes of it.
    test::FaultyFileSystem fullDisk(test::FaultyFileSystem::Fault::AppendFails, 100);
    class FullForSome final : public FileSystem {
    public:
        explicit FullForSome(FileSystem& full) : full_(full) {}
        Status createReplacing(const std::filesystem::path& target, Durability durability,
                               std::unique_ptr<WritableFile>& file) override {
            return (target.extension() == ".full" ? full_ : FileSystem::system())
                .createReplacing(target, durability, file);
        }
        void finish() override { FileSystem::system().finish(); }
        void removeLeftovers(const std::filesystem::path& folder,
                             const std::set<std::string>& names) override {
            FileSystem::system().removeLeftovers(folder, names);
        }

    private:
        FileSystem& full_;
    } fileSystem(fullDisk);
    const Site one = run(1, fileSystem);
    ASSERT_EQ(one.failures.size(), 5u);
    expectSame(one, run(0, fileSystem));
}

// A list of more than a mebibyte, with the names and lines whose reading crosses from
// line to line; its last entry is `last`.
std::string largeList(const std::string& last) {
    std::string list = crlfLines({"Files of the area, before any entry", "------"});
    for (int line = 0; list.size() < 1300 * 1024; ++line) {
        const std::string n = std::to_string(line);
        list += crlfLines({"tools_" + n + ".zip  a tool & more", Blanks31 + "| its next line",
                           "tools_" + n + "b.zip alike", "", " +after a blank line",
                           "projx_" + n + ".zip  \x8E" + "rger", "gone_" + n + ".zip  no file"});
    }
    return list + crlfLines({last + "  the last", Blanks31 + "| and its line"});
}

TEST_F(RunJobs, ALargeListWrittenInChunksGivesWhatOneThreadWrites) {
    const std::string big = largeList("projx_last.zip");
    ASSERT_GT(big.size(), 1024u * 1024u);  // large enough to be cut into chunks
    app.write("lists/big.bbs", big);
    app.write("lists/hide.bbs", largeList("gone_last.zip"));
    app.write("lists/lenient.bbs", largeList("tools_last.zip"));
    for (int file = 0; file < 50; ++file) {
        app.write("files/tools_" + std::to_string(file) + ".zip", "");
    }
    // Each next area's first separator depends on the large list's last entry.
    app.write("lists/next.bbs", crlfLines({"projx_next.zip  alike the last of big"}));
    app.write("lists/tools.bbs", crlfLines({"tools_next.zip  alike what hide shows last"}));
    app.write("lists.ini", crlfLines({"[lists\\hide.bbs]", "missing = hide", "files = files",
                                      "[lists\\lenient.bbs]", "read = lenient"}));
    writeAreaBase({{"lists\\big.bbs", "N", "big.html"},
                   {"lists\\next.bbs", "N", "next.html"},
                   {"lists\\hide.bbs", "E", "hide.html"},
                   {"lists\\tools.bbs", "N", "tools.html"},
                   {"lists\\lenient.bbs", "E", "lenient.html"},
                   {"lists\\next.bbs", "N", "last.html"}});
    const Site one = run(1);
    const std::string separator = std::string(EntryCloserLine) + "\r\n<hr>";
    EXPECT_EQ(one.pages.at("next.html").find(separator), std::string::npos);
    EXPECT_EQ(one.pages.at("tools.html").find(separator), std::string::npos);
    EXPECT_NE(one.pages.at("last.html").find(separator), std::string::npos);
    // More jobs than areas leave threads for the large lists' chunks.
    for (int jobs : {4, 16, 32}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        expectSame(one, run(jobs));
    }
    // Over the pages of the last run the large pages stay as they are.
    struct stat before {};
    ASSERT_EQ(::stat((app / "www" / "big.html").c_str(), &before), 0);
    expectSame(one, run(16, FileSystem::system(), false));
    struct stat after {};
    ASSERT_EQ(::stat((app / "www" / "big.html").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(RunJobs, ALargeListOnAFullDiskFailsAsOnOneThread) {
    app.write("lists/big.bbs", largeList("projx_last.zip"));
    app.write("lists/next.bbs", crlfLines({"projx_next.zip  after the page that failed"}));
    writeAreaBase({{"lists\\big.bbs", "E", "big.html"}, {"lists\\next.bbs", "N", "next.html"}});
    for (const size_t room : {size_t{100}, size_t{5'000'000}}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        test::FaultyFileSystem fullDisk(test::FaultyFileSystem::Fault::AppendFails, room);
        const Site one = run(1, fullDisk);
        ASSERT_FALSE(one.failures.empty());
        expectSame(one, run(16, fullDisk));
    }
}

}  // namespace
}  // namespace kolvane
