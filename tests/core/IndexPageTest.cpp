/*
 * Checks the index page that writeIndexPage makes from a PageFrame and the area base in gacfg.dat.
 * A test writes the area base as records of CRLF lines into a temporary folder, has the fixture
 * write the page and read it back, and compares the whole text: Top, a link line for each record,
 * MailLine where the frame asks for it, End. The comparison is of bytes, so line ends and the case
 * of tags count. The two failure tests call writeIndexPage themselves, since the fixture's write
 * expects success.
 */
#include "core/site/IndexPage.h"

#include <gtest/gtest.h>

#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::FaultyFileSystem;
using test::TempFolder;

// The heading, body tag, site name and address are repeated in Top and MailLine, so a value
// changed here must be changed there too.
PageFrame frame(bool emailLink) {
    PageFrame frame;
    frame.bodyTag = R"(<body bgcolor="SILVER">)";
    frame.pageHeading = "<center><h1>Night Owl BBS</h1></center>";
    frame.siteName = "Night Owl BBS";
    frame.webmasterEmail = "sysop@owl.example";
    frame.emailLink = emailLink;
    return frame;
}

// The first line is the link's text and the fifth its target; the three between are the same in
// every record made here and do not show in the expected pages.
std::string areaRecord(std::string_view name, std::string_view pageFile) {
    return crlfLines({name, "c:\\lists\\files.bbs", "N", "/files/", pageFile});
}

const std::string Top = crlfLines({
    "<HTML><TITLE>Night Owl BBS</title>",
    R"(<body bgcolor="SILVER">)",
    "<center><h1>Night Owl BBS</h1></center>",
    "<hr><br><center><h2>File Area Index Page </h><br><hr><br>",
});
const std::string MailLine = crlfLines({
    R"(<br><br><center><h4><b><a href="mailto:sysop@owl.example">Mail to: sysop@owl.example</a></b></h></center>)",
});
const std::string End = "</BODY></HTML>\r\n";

class IndexPageTest : public testing::Test {
protected:
    std::string write(const PageFrame& pageFrame) {
        // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and so does not
        // compile in a function that returns a string.
        EXPECT_TRUE(
            writeIndexPage(folder / "www" / IndexPageFileName, pageFrame, folder / "gacfg.dat")
                .isOk());
        // Read back by the literal name, which pins the value of IndexPageFileName too.
        return folder.read("www/idxfilebase.html");
    }

    void SetUp() override { folder.write("www/.keep", ""); }

    TempFolder folder;
};

TEST_F(IndexPageTest, LinksEveryAreaInOrder) {
    folder.write("gacfg.dat", areaRecord("Games", "001.html") +
                                  areaRecord("Utilities", "002.html") +
                                  areaRecord("Docs", "003.html"));
    EXPECT_EQ(write(frame(true)), Top +
                                      crlfLines({
                                          R"(<b><a href="001.html">Games</a></b><br>)",
                                          R"(<b><a href="002.html">Utilities</a></b><br>)",
                                          R"(<b><a href="003.html">Docs</a></b><br>)",
                                      }) +
                                      MailLine + End);
}

TEST_F(IndexPageTest, WithoutMailLink) {
    folder.write("gacfg.dat", areaRecord("Games", "001.html"));
    EXPECT_EQ(write(frame(false)),
              Top + crlfLines({R"(<b><a href="001.html">Games</a></b><br>)"}) + End);
}

TEST_F(IndexPageTest, EmptyOrMissingAreaBase) {
    // gacfg.dat is not there yet: a missing area base gives a page without links, not a failure,
    // just as the empty one below does.
    EXPECT_EQ(write(frame(true)), Top + MailLine + End);
    folder.write("gacfg.dat", "");
    EXPECT_EQ(write(frame(false)), Top + End);
}

// The page's own name, in whatever folder of the web root it lies.
TEST_F(IndexPageTest, LinkTargetIsThePageFileName) {
    // In a link target a backslash becomes a slash and a character beyond ASCII its decimal
    // reference: C3 A9 is é, code point E9, so 233. That literal is in two pieces because a hex
    // escape takes every hex digit after it and would run on into the "01".
    folder.write("gacfg.dat",
                 areaRecord("Aminet", "aminet.html") + areaRecord("Night Owl", "nightowl.html") +
                     areaRecord("Long", "pages\\area007.html") + areaRecord("Short", "1.htm") +
                     areaRecord("Accent",
                                "pages\\\xc3\xa9t\xc3\xa9"
                                "01.html") +
                     areaRecord("Empty", ""));
    EXPECT_EQ(write(frame(false)),
              Top +
                  crlfLines({
                      R"(<b><a href="aminet.html">Aminet</a></b><br>)",
                      R"(<b><a href="nightowl.html">Night Owl</a></b><br>)",
                      R"(<b><a href="pages/area007.html">Long</a></b><br>)",
                      R"(<b><a href="1.htm">Short</a></b><br>)",
                      R"(<b><a href="pages/&#233;t&#233;01.html">Accent</a></b><br>)",
                      R"(<b><a href="">Empty</a></b><br>)",
                  }) +
                  End);
}

// Such a page is not written, but its link stays one link without a raw control
// character.
TEST_F(IndexPageTest, ControlCharactersInThePageFileArePercentEncoded) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL and what follows it in the string. Expected are a percent sign
    // and two hex digits: NUL gives %00, a tab %09, byte 7F %7F.
    folder.write("gacfg.dat", areaRecord("Nul", "003.h\0ml"s) + areaRecord("Tab", "0\t2.html") +
                                  areaRecord("Delete",
                                             "\x7f"
                                             "1.html"));
    EXPECT_EQ(write(frame(false)), Top +
                                       crlfLines({
                                           R"(<b><a href="003.h%00ml">Nul</a></b><br>)",
                                           R"(<b><a href="0%092.html">Tab</a></b><br>)",
                                           R"(<b><a href="%7F1.html">Delete</a></b><br>)",
                                       }) +
                                       End);
}

TEST_F(IndexPageTest, AreaNamesAreWrittenUnchanged) {
    folder.write("gacfg.dat", areaRecord("<i>Games & More</i>", "001.html"));
    EXPECT_EQ(write(frame(false)),
              Top + crlfLines({R"(<b><a href="001.html"><i>Games & More</i></a></b><br>)"}) + End);
}

TEST_F(IndexPageTest, RecordCutShortAtTheEndIsListed) {
    // The last record has two of its five lines. Its name is listed, and the page file it never
    // reached counts as empty.
    folder.write("gacfg.dat", areaRecord("Games", "001.html") + crlfLines({"Last", "c:\\x"}));
    EXPECT_EQ(write(frame(false)), Top +
                                       crlfLines({
                                           R"(<b><a href="001.html">Games</a></b><br>)",
                                           R"(<b><a href="">Last</a></b><br>)",
                                       }) +
                                       End);
}

TEST_F(IndexPageTest, FailureNamesThePageAndKeepsTheOldOne) {
    folder.write("gacfg.dat", areaRecord("Games", "001.html"));
    folder.write("www/idxfilebase.html", "old index");
    // Each fault stops the writing at another step, so the old page must outlive a failure at the
    // creation, the writing and the commit alike.
    for (auto fault : {FaultyFileSystem::Fault::CreateFails, FaultyFileSystem::Fault::AppendFails,
                       FaultyFileSystem::Fault::CommitFails}) {
        FaultyFileSystem fileSystem(fault);
        const std::filesystem::path page = folder / "www" / IndexPageFileName;
        Status status = writeIndexPage(page, frame(true), folder / "gacfg.dat", fileSystem);
        ASSERT_FALSE(status.isOk());
        EXPECT_EQ(status.what(), page.string());
        EXPECT_FALSE(status.reason().empty());
        EXPECT_EQ(folder.read("www/idxfilebase.html"), "old index");
        // A temporary file left behind would show as a third name.
        EXPECT_EQ(folder.listing("www"), ".keep idxfilebase.html");
    }
}

TEST_F(IndexPageTest, MissingFolderIsAFailure) {
    // A plain file stands where a folder is needed, so nothing can be created below it. That
    // gacfg.dat is missing is no cause of the failure, as the page without links above shows.
    folder.write("file", "");
    Status status = writeIndexPage(folder / "file" / "sub" / IndexPageFileName, frame(true),
                                   folder / "gacfg.dat");
    EXPECT_FALSE(status.isOk());
    EXPECT_EQ(status.what(), (folder / "file" / "sub" / IndexPageFileName).string());
}

}  // namespace
}  // namespace kolvane
