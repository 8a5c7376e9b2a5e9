/*
 * Tests the parts that surround a page: body tag, heading, mail line and foot. Page options and
 * program settings are first turned into a frame of ready strings, which the write functions then
 * put out through a page writer. The table checks the strings of the frame directly, while the
 * later tests compare the written text.
 */
#include "core/site/PageFrame.h"

#include <gtest/gtest.h>

#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/StringFile.h"

namespace kolvane {
namespace {

using test::crlfLines;
using test::PrintTo;
using test::StringFile;

// Settings shared by the tests; the site name is what the expected headings show wherever no logo
// takes its place.
ProgramSettings owlSettings() {
    ProgramSettings settings;
    settings.siteName = "Night Owl BBS";
    settings.webmasterEmail = "sysop@owl.example";
    return settings;
}

struct FrameCase {
    const char* name;
    PageOptions options;
    std::string bodyTag;
    std::string pageHeading;
};

// Starts from default options and applies one change, so that a row shows only what differs. It
// takes a plain function pointer, which allows only lambdas without captures.
PageOptions with(void (*change)(PageOptions&)) {
    PageOptions options;
    change(options);
    return options;
}

class PageFrameLines : public testing::TestWithParam<FrameCase> {};

TEST_P(PageFrameLines, BodyAndHeading) {
    const PageFrame frame = makePageFrame(GetParam().options, owlSettings());
    EXPECT_EQ(frame.bodyTag, GetParam().bodyTag);
    EXPECT_EQ(frame.pageHeading, GetParam().pageHeading);
}

// The kind of background alone decides which attribute the body tag gets, and the logo switch
// alone decides between image and site name. A path that is left empty still gives its attribute,
// with nothing between the quotes, and a path without the switch has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageFrameLines,
    testing::Values(
        FrameCase{"GrayIsSilver", PageOptions{}, R"(<body bgcolor="SILVER">)",
                  "<center><h1>Night Owl BBS</h1></center>"},
        FrameCase{"Blue", with([](PageOptions& o) { o.backgroundColor = PageColor::Blue; }),
                  R"(<body bgcolor="BLUE">)", "<center><h1>Night Owl BBS</h1></center>"},
        FrameCase{"Picture", with([](PageOptions& o) {
                      o.backgroundKind = BackgroundKind::Picture;
                      o.backgroundPicture = "/img/stars.gif";
                  }),
                  R"(<body background="/img/stars.gif">)",
                  "<center><h1>Night Owl BBS</h1></center>"},
        FrameCase{"PictureKindIgnoresColor", with([](PageOptions& o) {
                      o.backgroundKind = BackgroundKind::Picture;
                      // Set only to show that a color does not reach the tag while the kind is
                      // Picture.
                      o.backgroundColor = PageColor::Red;
                  }),
                  R"(<body background="">)", "<center><h1>Night Owl BBS</h1></center>"},
        FrameCase{"Logo", with([](PageOptions& o) {
                      o.logoOn = true;
                      o.logoPath = "/img/logo.gif";
                  }),
                  R"(<body bgcolor="SILVER">)", R"(<center><img src="/img/logo.gif"></center>)"},
        FrameCase{"LogoWithoutPath", with([](PageOptions& o) { o.logoOn = true; }),
                  R"(<body bgcolor="SILVER">)", R"(<center><img src=""></center>)"},
        FrameCase{"LogoPathUnusedWhenOff",
                  with([](PageOptions& o) { o.logoPath = "/img/logo.gif"; }),
                  R"(<body bgcolor="SILVER">)", "<center><h1>Night Owl BBS</h1></center>"}),
    test::CaseName());

// Runs one write function on a file in memory and returns what arrived. The flush has to come
// before the text is read, as the writer may still hold output until then.
std::string written(void (*write)(PageWriter&, const PageFrame&), const PageFrame& frame) {
    StringFile file;
    PageWriter page(file);
    write(page, frame);
    EXPECT_TRUE(page.flush().isOk());
    return file.text;
}

TEST(PageFrame, MailLineWithEmptyAddress) {
    ProgramSettings settings = owlSettings();
    // Without an address the line is still written, with an empty target and no name behind "Mail
    // to: ".
    settings.webmasterEmail.clear();
    EXPECT_EQ(
        written(writeMailLine, makePageFrame(PageOptions{}, settings)),
        crlfLines({R"(<br><br><center><h4><b><a href="mailto:">Mail to: </a></b></h></center>)"}));
}

TEST(PageFrame, OperatorTextsBeyondAsciiBecomeReferences) {
    ProgramSettings settings = owlSettings();
    // The bytes C3 A9 are the UTF-8 form of é: 3 * 64 + 41 = 233, hence &#233; in both title and
    // heading.
    settings.siteName = "Caf\xc3\xa9 <Owl>";
    EXPECT_EQ(written(writePageTop, makePageFrame(PageOptions{}, settings)),
              crlfLines({"<HTML><TITLE>Caf&#233; <Owl></title>", R"(<body bgcolor="SILVER">)",
                         "<center><h1>Caf&#233; <Owl></h1></center>"}));
}

// With both options off, the credit line follows directly after the number of files.
TEST(PageFrame, FootLinesUnderTheirConditions) {
    PageOptions options;
    options.createIndex = false;
    options.emailLink = false;
    // The writer is set up by hand because this function also takes the number of files, which
    // does not fit the signature that written() accepts.
    StringFile file;
    PageWriter page(file);
    writeAreaFoot(page, makePageFrame(options, owlSettings()), 12);
    ASSERT_TRUE(page.flush().isOk());
    EXPECT_EQ(file.text,
              crlfLines({
                  "</center></FONT></B></tr></td></table></table><p>",
                  "<center>Number of files in current area: 12 ",
                  "<br><br><br><center>Pages created with Kolvane /Pro 3.1 Beta 2</center>",
                  "</BODY></HTML>",
              }));
}

}  // namespace
}  // namespace kolvane
