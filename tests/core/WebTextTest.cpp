#include "core/site/WebText.h"

#include <gtest/gtest.h>

namespace kolvane {
namespace {

TEST(WebText, JsonStringsEscapeQuotesBackslashesAndControls) {
    std::string out;
    appendJsonString(out, "a \"b\" c:\\dos\n\tend\x01\x1f caf\xc3\xa9");
    EXPECT_EQ(out, R"("a \"b\" c:\\dos\n\tend\u0001\u001F café")");
}

TEST(WebText, XmlTextEscapesMarkupAndDropsWhatXmlForbids) {
    std::string out;
    appendXmlText(out, "<b>&\"x\"</b>\x01\x0c\n\tok");
    EXPECT_EQ(out, "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;  \n\tok");
}

TEST(WebText, FileLinksKeepTheNameWhole) {
    EXPECT_EQ(fileLink("/files/", "game1.zip"), "/files/game1.zip");
    EXPECT_EQ(fileLink("/files/", "a#b?c%d e"), "/files/a%23b%3Fc%25d%20e");
    EXPECT_EQ(fileLink("/files/", "javascript:x"), "/files/javascript%3Ax");
    EXPECT_EQ(fileLink("/files/", "../..\\up"), "/files/..%2F..%5Cup");
    EXPECT_EQ(fileLink("/f/", "caf\xc3\xa9.zip"), "/f/caf\xc3\xa9.zip");
}

}  // namespace
}  // namespace kolvane
