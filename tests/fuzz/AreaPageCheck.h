// Checks a written area page against what its fixed markup allows: plain ASCII, CR LF
// line ends only, the frame and entry lines exactly as laid out, and list text only in
// the places meant for it, escaped, so that no markup from a list reaches the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kolvane::fuzz {

// What the page is expected to hold. The operator's texts must be plain ASCII text
// without markup, so that list text can be told from them.
struct AreaPageShape {
    std::string siteName = "Example Site";
    std::string webmasterEmail = "sysop@example.org";
    std::string areaName = "Area";
    std::string virtualPath = "/files/";
    std::string bodyTag = "<body bgcolor=\"SILVER\">";
    bool withHead = true;  // false when the list could not be opened
    bool details = false;  // the date, size and time cells of Extended and FILES.LST
    bool lenient = false;  // names, sizes and dates of any length, not cut at their columns
    bool createIndex = true;
    bool emailLink = true;
    std::string decimalMark = ".";
    // The totals line of the site's extras under the heading: "<center>", its text and
    // "</center>", filled with blanks to 128 characters.
    bool totalsLine = false;
};

// What the page says, once it has passed the check.
struct AreaPageFacts {
    std::vector<long long> anchorNumbers;
    std::vector<std::u32string> names;         // unescaped
    std::vector<std::u32string> descriptions;  // unescaped
    std::vector<bool> separatorBefore;         // an "<hr>" before the entry
    // The text lines after each entry's description line up to the next entry or the
    // foot, unescaped: its continuation lines, and after them other text of the list.
    std::vector<std::vector<std::u32string>> linesAfter;
    std::string totalsText;  // between the totals line's <center> and </center>
    long long footCount = -1;
};

// Empty when the page passes, else what is wrong and where.
std::string checkAreaPage(std::string_view page, const AreaPageShape& shape, AreaPageFacts& facts);

// List text as it must appear in a page: ASCII without < > " and with & only as
// &amp; &lt; &gt; &quot; or a decimal reference to a character beyond ASCII.
bool isEscapedListText(std::string_view text);
// The characters of escaped list text.
std::u32string unescapeListText(std::string_view text);

}  // namespace kolvane::fuzz
