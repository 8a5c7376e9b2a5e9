#include "core/site/WebText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/writing/PageWriter.h"
#include "core/writing/WebRules.h"
#include "tests/support/StringFile.h"

namespace kolvane {
namespace {

TEST(WebText, JsonStringsEscapeQuotesBackslashesAndControls) {
    std::string out;
    appendJsonString(out, "a \"b\" c:\\dos\n\tend\x01\x1f caf\xc3\xa9");
    EXPECT_EQ(out, R"("a \"b\" c:\\dos\n\tend\u0001\u001F café")");
}

// The escaping of one byte by the rules alone, to hold the run-at-a-time escaping to.
std::string escapedInJson(unsigned char byte) {
    switch (byte) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
    }
    if (byte < 0x20) {
        char text[8];
        std::snprintf(text, sizeof text, "\\u%04X", byte);
        return text;
    }
    return std::string(1, static_cast<char>(byte));
}

// Texts are looked at eight bytes at a time: every byte is escaped as it should be
// wherever it stands in such a block, alone or beside others.
TEST(WebText, JsonStringsEscapeEveryByteWhereverItStands) {
    for (int byte = 0; byte < 256; ++byte) {
        for (size_t at = 0; at < 19; ++at) {
            std::string text(19, 'a');
            text[at] = static_cast<char>(byte);
            const std::string doubled =
                text.substr(0, at) + static_cast<char>(byte) + text.substr(at);
            for (const std::string& given : {text, doubled}) {
                std::string expected = "\"";
                for (const char c : given) {
                    expected += escapedInJson(static_cast<unsigned char>(c));
                }
                expected += '"';
                std::string out;
                appendJsonString(out, given);
                ASSERT_EQ(out, expected) << "byte " << byte << " at " << at;
            }
        }
    }
}

TEST(WebText, XmlTextEscapesMarkupAndDropsWhatXmlForbids) {
    std::string out;
    appendXmlText(out, "<b>&\"x\"</b>\x01\x0c\n\tok");
    EXPECT_EQ(out, "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;  \n\tok");
}

// XML 1.0 has no U+FFFE, U+FFFF, surrogates or bytes that are not UTF-8; the
// characters beside them, of every length, stay.
TEST(WebText, XmlTextReplacesWhatIsNoXmlCharacter) {
    const std::string replaced = "\xEF\xBF\xBD";
    const struct {
        std::string given;
        std::string expected;
    } cases[] = {
        {"a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF",
         "a" + replaced + "b" + replaced},
        {"\xEF\xBF\xBD\xEF\xBF\xBC \xF0\x9F\x98\x80 \xC3\xA9 \xE2\x82\xAC",
         "\xEF\xBF\xBD\xEF\xBF\xBC \xF0\x9F\x98\x80 \xC3\xA9 \xE2\x82\xAC"},
        {"\xED\xA0\x80", replaced + replaced + replaced},
        {"x\xFFy\xC3", "x" + replaced + "y" + replaced},
        {"\xE2\x82<", replaced + replaced + "&lt;"},
    };
    for (const auto& [given, expected] : cases) {
        std::string out;
        appendXmlText(out, given);
        EXPECT_EQ(out, expected) << given;
    }
}

TEST(WebText, FileLinksKeepTheNameWhole) {
    EXPECT_EQ(fileLink("/files/", "game1.zip"), "/files/game1.zip");
    EXPECT_EQ(fileLink("/files/", "a#b?c%d e"), "/files/a%23b%3Fc%25d%20e");
    EXPECT_EQ(fileLink("/files/", "javascript:x"), "/files/javascript%3Ax");
    EXPECT_EQ(fileLink("/files/", "../..\\up"), "/files/..%2F..%5Cup");
    EXPECT_EQ(fileLink("/f/", "caf\xc3\xa9.zip"), "/f/caf\xc3\xa9.zip");
}

// One file's link on its area page and in files.json: the same target, the page's with
// markup escaped and with blanks and control characters left to the browser.
TEST(WebText, PageAndDataLinkTheSameTarget) {
    struct Named {
        const char* name;
        const char* onPage;
        const char* inData;
    };
    const Named cases[] = {
        {"game1.zip", "game1.zip", "game1.zip"},
        {"my long file.zip", "my long file.zip", "my%20long%20file.zip"},
        {"a  ", "a  ", "a%20%20"},
        {"a#b?c%d", "a%23b%3Fc%25d", "a%23b%3Fc%25d"},
        {"x:/y\\z", "x%3A%2Fy%5Cz", "x%3A%2Fy%5Cz"},
        {"a&b<c>\"d", "a&amp;b&lt;c&gt;&quot;d", "a&b<c>\"d"},
        {"tab\there", "tab\there", "tab%09here"},
    };
    for (const Named& c : cases) {
        test::StringFile file;
        {
            PageWriter page(file);
            page.linkTarget(std::string_view(c.name));
            ASSERT_TRUE(page.flush().isOk());
        }
        EXPECT_EQ(file.text, c.onPage) << c.name;
        std::string data;
        appendFileName(data, c.name);
        EXPECT_EQ(data, c.inData) << c.name;
    }
}

TEST(WebText, AnEntrysFragmentIsItsAnchorPercentEncoded) {
    EXPECT_EQ(entryFragment(7), "#%207%20");
    EXPECT_EQ(entryFragment(12345), "#%2012345%20");
}

}  // namespace
}  // namespace kolvane
