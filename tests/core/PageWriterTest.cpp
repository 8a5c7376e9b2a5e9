/*
 * Checks the bytes a PageWriter hands to its file, with a StringFile in memory that keeps the text
 * and counts the appends. List text, link targets, operator text and markup each have their own
 * escaping, and the faster forms (from bytes, or two links at once) are held against the plain
 * ones. As the writer buffers, a test flushes before it compares the whole text. The remaining
 * tests cover when the buffer goes out, the order around large pieces, and what happens after a
 * failed append.
 */
#include "core/writing/PageWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/NamedCases.h"
#include "tests/support/StringFile.h"

namespace kolvane {
namespace {

using test::PrintTo;
using test::StringFile;

enum class Kind { ListText, LinkTarget };

// The input is in code points and the expected output in bytes, which are ASCII whatever the
// input.
struct EscapeCase {
    const char* name;
    Kind kind;
    std::u32string input;
    std::string written;
};

class PageWriterEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(PageWriterEscaping, WritesAsciiThatNamesTheText) {
    // Declared outside the block so that it outlives the writer, which keeps writing to it until
    // the block ends.
    StringFile file;
    {
        PageWriter page(file);
        if (GetParam().kind == Kind::ListText) {
            page.listText(GetParam().input);
        } else {
            page.linkTarget(GetParam().input);
        }
        ASSERT_TRUE(page.flush().isOk());
    }
    EXPECT_EQ(file.text, GetParam().written);
}

// Characters beyond ASCII become decimal references: U+2554 is 9556, so &#9556;. A link target
// percent-encodes # ? % : / and the backslash, while & < > and quotes get the same named
// references as in list text. A % is encoded even where it looks like an escape already: %23
// becomes %2523, so that it still names a file called %23.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageWriterEscaping,
    testing::Values(
        EscapeCase{"PlainText", Kind::ListText, U"a nice game", "a nice game"},
        EscapeCase{"AngleBrackets", Kind::ListText, U"<<< great game >>>",
                   "&lt;&lt;&lt; great game &gt;&gt;&gt;"},
        EscapeCase{"Ampersand", Kind::ListText, U"tom & jerry", "tom &amp; jerry"},
        EscapeCase{"Quote", Kind::ListText, U"the \"best\"", "the &quot;best&quot;"},
        EscapeCase{"Markup", Kind::ListText, U"<script>x</script>",
                   "&lt;script&gt;x&lt;/script&gt;"},
        EscapeCase{"HashAndQuestionStayInText", Kind::ListText, U"#1? 100%", "#1? 100%"},
        EscapeCase{"Latin1", Kind::ListText, U"caf\u00e9", "caf&#233;"},
        EscapeCase{"BoxDrawing", Kind::ListText, U"\u2554\u2550", "&#9556;&#9552;"},
        EscapeCase{"BeyondBasicPlane", Kind::ListText, U"\U0001F600", "&#128512;"},
        EscapeCase{"TabAndBlanksKept", Kind::ListText, U"\ta  b ", "\ta  b "},
        EscapeCase{"LinkPlain", Kind::LinkTarget, U"game1.zip", "game1.zip"},
        EscapeCase{"LinkHashQuestionPercent", Kind::LinkTarget, U"a#b?c%d.zip",
                   "a%23b%3Fc%25d.zip"},
        EscapeCase{"LinkLiteralPercentSequence", Kind::LinkTarget, U"%23", "%2523"},
        EscapeCase{"LinkMarkupEscaped", Kind::LinkTarget, U"a&b<c>\"d", "a&amp;b&lt;c&gt;&quot;d"},
        EscapeCase{"LinkBeyondAscii", Kind::LinkTarget, U"\u00e9t\u00e9.zip", "&#233;t&#233;.zip"},
        EscapeCase{"LinkTrailingBlanksKept", Kind::LinkTarget, U"a  ", "a  "},
        // Names that would leave the area's folder or the site.
        EscapeCase{"LinkScheme", Kind::LinkTarget, U"javascript:al", "javascript%3Aal"},
        EscapeCase{"LinkOtherHost", Kind::LinkTarget, U"//evil.com/x", "%2F%2Fevil.com%2Fx"},
        EscapeCase{"LinkBackslashHost", Kind::LinkTarget, U"\\\\evil\\x", "%5C%5Cevil%5Cx"},
        EscapeCase{"LinkFolderAbove", Kind::LinkTarget, U"../x.zip", "..%2Fx.zip"},
        EscapeCase{"TextKeepsColonAndSlashes", Kind::ListText, U"a:/b\\c", "a:/b\\c"}),
    test::CaseName());

// ASCII list text and link targets, written from bytes through a fast look at blocks of
// them, come out as written from characters one by one: with every character that
// escapes (and # ? % : / \\, which only a link target encodes) before, on and after
// the edges of a block, and in texts shorter and longer than one.
TEST(PageWriter, TheByteFormWritesWhatTheCharacterFormWrites) {
    std::string everyAscii;
    // NUL is left out; the other 127 ASCII characters are all there, and the doubled text has 254.
    for (int c = 1; c < 0x80; ++c) {
        everyAscii += static_cast<char>(c);
    }
    std::vector<std::string> texts = {"", everyAscii, everyAscii + everyAscii};
    for (const char special : std::string("&<>\"#?%:/\\")) {
        // The lengths lie closely around 8, 16 and 32, with one well beyond, and the positions
        // around 16, so a special character falls on either side of such an edge.
        for (const size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 64, 100}) {
            for (const size_t at : {size_t{0}, size_t{14}, size_t{15}, size_t{16}, length - 1}) {
                // Positions past the end are skipped: a length of 4 keeps only 0 and 3.
                if (at < length) {
                    std::string text(length, 'a');
                    text[at] = special;
                    texts.push_back(text);
                }
            }
        }
        // Two in one block, and one after the other.
        texts.push_back(std::string("a") + special + "bc" + special + "d");
        // Three specials in a row, 17 plain letters, then one more at index 20.
        texts.push_back(std::string(3, special) + "abcdefghijklmnopq" + special);
    }
    for (const Kind kind : {Kind::ListText, Kind::LinkTarget}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE((kind == Kind::ListText ? "list text \"" : "link target \"") + text +
                         "\"");
            StringFile fromBytes;
            StringFile fromCharacters;
            {
                PageWriter bytes(fromBytes);
                PageWriter characters(fromCharacters);
                // Each byte becomes one character, which is right only because these texts are
                // plain ASCII.
                const std::u32string wide(text.begin(), text.end());
                if (kind == Kind::ListText) {
                    // The view types pick the overload: bytes here, characters in the next call.
                    bytes.listText(std::string_view(text));
                    characters.listText(std::u32string_view(wide));
                } else {
                    bytes.linkTarget(std::string_view(text));
                    characters.linkTarget(std::u32string_view(wide));
                }
                ASSERT_TRUE(bytes.flush().isOk());
                ASSERT_TRUE(characters.flush().isOk());
            }
            EXPECT_EQ(fromBytes.text, fromCharacters.text);
        }
    }
}

// An entry's two links, the second copied from the first: the same bytes as the two
// written one by one, for names short and too long to copy, after a buffer nearly
// full, from bytes and from characters.
TEST(PageWriter, ALinkTargetTwiceIsTwoLinkTargets) {
    // The names differ in how much they grow: 1024 quotes become 6144 bytes as &quot;, 3000
    // question marks become 9000 as %3F, and 1025 letters n stay as they are.
    const std::string names[] = {"",
                                 "a.zip",
                                 "a#b?c%d:e/f\\g&h<i>j\"k.zip",
                                 std::string(1024, '"'),
                                 std::string(1025, 'n'),
                                 std::string(3000, '?')};
    // Stands between the two links and goes out as markup, so its quotes and angle brackets must
    // come through unescaped.
    const std::string between = "\">\r\n<A HREF=\"/files/";
    for (const std::string& name : names) {
        // With SmallestBlock - 3 bytes written first, a buffer of that size has room for three
        // more, so even a.zip crosses its edge.
        for (const size_t before : {size_t{0}, size_t{10000}, PageWriter::SmallestBlock - 3}) {
            SCOPED_TRACE(std::to_string(name.size()) + " bytes after " + std::to_string(before));
            const std::u32string wide(name.begin(), name.end());
            StringFile twice;
            StringFile twiceWide;
            StringFile oneByOne;
            {
                PageWriter page(twice, 1);
                PageWriter pageWide(twiceWide, 1);
                PageWriter expected(oneByOne, 1);
                for (PageWriter* writer : {&page, &pageWide, &expected}) {
                    writer->markup(std::string(before, 'm'));
                }
                page.linkTargetTwice(std::string_view(name), between);
                pageWide.linkTargetTwice(std::u32string_view(wide), between);
                expected.linkTarget(std::string_view(name));
                expected.markup(between);
                expected.linkTarget(std::string_view(name));
                // Compared before the flush: the position also counts bytes that are still in the
                // buffer.
                EXPECT_EQ(page.position(), expected.position());
                for (PageWriter* writer : {&page, &pageWide, &expected}) {
                    // More markup after the second link shows that the writer goes on at the right
                    // place.
                    writer->markup("end");
                    ASSERT_TRUE(writer->flush().isOk());
                }
            }
            EXPECT_EQ(twice.text, oneByOne.text);
            EXPECT_EQ(twiceWide.text, oneByOne.text);
        }
    }
}

TEST(PageWriter, OperatorTextIsNotEscapedButStaysAscii) {
    StringFile file;
    PageWriter page(file);
    // Markup typed by the operator passes through; only characters beyond ASCII are changed.
    page.text("<b>Tom & \"Jerry\"</b> ");
    page.text("Caf\xc3\xa9 \xe2\x82\xac");
    // Not UTF-8: an older editor's Windows-1252.
    page.text("na\xefve");
    ASSERT_TRUE(page.flush().isOk());
    EXPECT_EQ(file.text, "<b>Tom & \"Jerry\"</b> Caf&#233; &#8364;na&#239;ve");
}

TEST(PageWriter, NumbersAndLineEnds) {
    StringFile file;
    PageWriter page(file);
    page.text("count:");
    // A number brings a blank on both sides, so "count:" needs none of its own and 12 is followed
    // by one before the line end.
    page.number(12);
    page.endLine();
    page.line("x");
    page.number(0);
    ASSERT_TRUE(page.flush().isOk());
    EXPECT_EQ(file.text, "count: 12 \r\nx\r\n 0 ");
}

TEST(PageWriter, BuffersSmallWrites) {
    StringFile file;
    PageWriter page(file);
    for (int i = 0; i < 1000; ++i) {
        page.line("<TR>");
    }
    // Each line is <TR> with CR LF, 6 bytes, so 6000 bytes are waiting here and none has reached
    // the file.
    EXPECT_EQ(file.appends, 0);
    ASSERT_TRUE(page.flush().isOk());
    EXPECT_EQ(file.appends, 1);
    EXPECT_EQ(file.text.size(), 6000u);
}

// Whatever its block, a writer writes the same bytes.
TEST(PageWriter, ASmallerBlockWritesTheSameBytes) {
    const std::string longMarkup(40 * 1024, 'm');
    std::string texts[3];
    // The default size, the smallest one, and a request below that.
    const size_t blocks[3] = {PageWriter::BlockSize, PageWriter::SmallestBlock, 1};
    for (int i = 0; i < 3; ++i) {
        StringFile file;
        PageWriter page(file, blocks[i]);
        for (int n = 0; n < 3000; ++n) {
            page.markup("<TD>");
            page.listText(std::u32string_view(U"caf\u00E9 & <b> \u20AC"));
            page.number(n);
            page.linkTarget(std::string_view("a#b?.zip"));
            page.endLine();
            // The long run goes in at n = 0, 1000 and 2000, each time with 40 KiB in a single
            // call.
            if (n % 1000 == 0) {
                page.markup(longMarkup);
            }
        }
        ASSERT_TRUE(page.flush().isOk());
        texts[i] = file.text;
    }
    // Guards the test itself: with less text than this, the default block would hardly fill and
    // the comparison would prove little.
    EXPECT_GT(texts[0].size(), 3 * PageWriter::BlockSize);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both long texts on a failure.
    EXPECT_TRUE(texts[1] == texts[0]);
    EXPECT_TRUE(texts[2] == texts[0]);
}

TEST(PageWriter, PiecesWrittenElsewhereFollowInOrder) {
    StringFile file;
    PageWriter page(file);
    page.markup("head ");
    const std::string_view small[] = {"a", "b "};
    page.markupPieces(small);
    EXPECT_EQ(file.appends, 0);  // buffered with the rest
    const std::string x(20 * 1024, 'x');
    const std::string y(20 * 1024, 'y');
    const std::string_view large[] = {x, y};
    page.markupPieces(large);
    // What was buffered has to go out before the large pieces, or "head ab " would land behind
    // them.
    EXPECT_EQ(file.text, "head ab " + x + y);  // handed to the file as they come
    EXPECT_EQ(page.position(), file.text.size());
    page.markup(" tail");
    ASSERT_TRUE(page.flush().isOk());
    EXPECT_EQ(file.text, "head ab " + x + y + " tail");
}

TEST(PageWriter, FirstFailureSticksAndNothingMoreIsWritten) {
    // Appends are counted from 0, so the second one fails.
    StringFile file(/*failingAppend=*/1);
    PageWriter page(file);
    const std::string block(40 * 1024, 'x');
    page.text(block);
    page.text(block);  // the first buffer goes out and succeeds
    page.text(block);  // the second one fails
    page.text(block);
    Status status = page.flush();
    EXPECT_FALSE(status.isOk());
    EXPECT_FALSE(page.status().isOk());
    EXPECT_EQ(status.reason(), page.status().reason());
    // The failed attempt counts too. The fourth text and the flush add none, as the writer stops
    // using the file after a failure.
    EXPECT_EQ(file.appends, 2);
    EXPECT_LT(file.text.size(), 3 * block.size());
    // Flushing again reports the failure once more and does not try the file again.
    EXPECT_FALSE(page.flush().isOk());
    EXPECT_EQ(file.appends, 2);
}

}  // namespace
}  // namespace kolvane
