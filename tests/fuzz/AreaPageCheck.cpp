/*
 * Parses a finished page line by line and stops at the first departure from the expected markup,
 * returned as a text with the line number. The page is first cut into views of its lines, then the
 * foot is matched from the end, which sets the limit for the walk from the top through the head
 * and the entries. What the entries say is collected on the way in the facts, whose lists share
 * one index per entry. The helpers below work on views that they shorten as they match, so the
 * text left over between two fixed pieces is the variable part.
 */
#include "tests/fuzz/AreaPageCheck.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace kolvane::fuzz {

namespace {

// Stands before each entry, the first included, and once more as the first line of the foot, so it
// alone does not tell where the entries end.
constexpr std::string_view Closer = "</center></FONT></B></tr></td></table></table><p>";

// In the order of the cells on the page. The last label differs in its tail, as it also closes the
// row and opens the PRE block.
constexpr std::string_view TimeLabels[4] = {
    "</B> Min. At 14k4</FONT></TD>",
    "</B> Min. At 28k8</FONT></TD>",
    "</B> Min. At ISDN 64k</FONT></TD>",
    "</B> Min. At ISDN 128K</FONT></TD></TR><PRE>",
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the entity at the start of `text` ("&amp;"...), 0 when there is none.
size_t entityLength(std::string_view text) {
    for (std::string_view named : {"&amp;", "&lt;", "&gt;", "&quot;"}) {
        if (text.starts_with(named)) {
            return named.size();
        }
    }
    if (!text.starts_with("&#")) {
        return 0;
    }
    size_t i = 2;
    uint64_t value = 0;
    // The limit on `i` allows ten digits at most, so `value` cannot overflow before its range is
    // tested.
    while (i < text.size() && isDigit(text[i]) && i < 12) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        ++i;
    }
    // ASCII is written as itself; only characters beyond it are references.
    if (i == 2 || i >= text.size() || text[i] != ';' || value < 0x80 || value > 0x10FFFF ||
        text[2] == '0') {
        // A leading zero is refused too, which leaves one spelling per character: "&#233;" is
        // accepted and "&#0233;" is not.
        return 0;
    }
    // `i` stands on the semicolon, so the length is one more: for "&#233;" it is 5 and the result
    // 6.
    return i + 1;
}

// Splits a page into lines; empty error when every line ends with CR LF and every
// byte is ASCII.
std::string splitPage(std::string_view page, std::vector<std::string_view>& lines) {
    size_t start = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const auto byte = static_cast<unsigned char>(page[i]);
        if (byte >= 0x80) {
            return "byte " + std::to_string(byte) + " beyond ASCII at offset " + std::to_string(i);
        }
        // An LF seen here has no CR before it, because the CR branch below steps over the LF of
        // its pair.
        if (page[i] == '\n') {
            return "LF without CR at offset " + std::to_string(i);
        }
        if (page[i] == '\r') {
            if (i + 1 >= page.size() || page[i + 1] != '\n') {
                return "CR without LF at offset " + std::to_string(i);
            }
            lines.push_back(page.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    // `start` is the offset after the last CR LF, so it equals the page size unless text follows.
    // An empty page passes with no lines.
    if (start != page.size()) {
        return "the last line has no CR LF";
    }
    return {};
}

// Takes `prefix` off the front of `text`; false when it is not there.
bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    // The view is shortened on a match alone; after a false result the caller still has its text
    // as it was.
    text.remove_prefix(prefix.size());
    return true;
}

bool takeSuffix(std::string_view& text, std::string_view suffix) {
    if (!text.ends_with(suffix)) {
        return false;
    }
    text.remove_suffix(suffix.size());
    return true;
}

// A slot between a fixed start and end that holds escaped list text.
bool slot(std::string_view line, std::string_view start, std::string_view end,
          std::string_view& text) {
    if (line.size() < start.size() + end.size() || !take(line, start) || !takeSuffix(line, end)) {
        return false;
    }
    // `text` is set before the escape test, so it may hold refused text when the result is false.
    text = line;
    return isEscapedListText(text);
}

// A file name in a link target: escaped list text in which # ? % : / and \ only
// appear as %23, %3F, %25, %3A, %2F and %5C. Gives back the name it encodes.
bool linkTarget(std::string_view text, std::string& name) {
    name.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            // A character reference holds a "#" of its own.
            const size_t length = entityLength(text.substr(i));
            if (length == 0) {
                return false;
            }
            // The entity is copied as it stands, not decoded, so that `name` stays in escaped form
            // and can be compared with the name shown in the second link.
            name += text.substr(i, length);
            i += length - 1;
            continue;
        }
        if (c == '#' || c == '?' || c == ':' || c == '/' || c == '\\') {
            return false;
        }
        if (c == '%') {
            // A "%" near the end gives a code shorter than two characters, which matches no entry
            // of the table and is refused. The table has capitals only, so "%2f" is refused as
            // well.
            const std::string_view code = text.substr(i + 1, 2);
            constexpr std::string_view Codes[][2] = {{"23", "#"}, {"3F", "?"}, {"25", "%"},
                                                     {"3A", ":"}, {"2F", "/"}, {"5C", "\\"}};
            const auto* known = std::find_if(std::begin(Codes), std::end(Codes),
                                             [&](const auto& pair) { return pair[0] == code; });
            if (known == std::end(Codes)) {
                return false;
            }
            // For example "a%231.zip" gives "a#1.zip".
            name += (*known)[1];
            i += 2;
            continue;
        }
        name += c;
    }
    // Quotes, angle brackets and bytes beyond ASCII were copied by the loop without a test, and
    // this is where they are refused.
    return isEscapedListText(name);
}

// Accepts an optional minus, at least one digit, the decimal mark and exactly one digit after it.
// With "." as the mark, "12.5" and "-0.3" pass, while ".5" and "12.50" do not.
bool isTimeValue(std::string_view text, std::string_view mark) {
    take(text, "-");
    size_t digits = 0;
    while (digits < text.size() && isDigit(text[digits])) {
        ++digits;
    }
    if (digits == 0) {
        return false;
    }
    text.remove_prefix(digits);
    return take(text, mark) && text.size() == 1 && isDigit(text[0]);
}

// Good for one run over one page. It keeps references to the lines, the shape and the facts, so
// all three must outlive it, and so must the page text that the lines point into.
class Checker {
public:
    Checker(const std::vector<std::string_view>& lines, const AreaPageShape& shape,
            AreaPageFacts& facts)
        : lines_(lines), shape_(shape), facts_(facts) {}

    std::string run() {
        // The foot comes first because the walk below needs its start as a limit; its first line
        // is the same as the line that comes before an entry.
        size_t footStart = 0;
        if (std::string error = findFoot(footStart); !error.empty()) {
            return error;
        }
        size_t i = 0;
        if (shape_.withHead) {
            const std::string head[4] = {
                "<HTML><TITLE>" + shape_.siteName + "</title>",
                shape_.bodyTag,
                "<center><h1>" + shape_.siteName + "</h1></center>",
                "<br><hr><br><center>Current Area:<br><h1>" + shape_.areaName + "</h></center>",
            };
            for (const std::string& expected : head) {
                if (i >= footStart || lines_[i] != expected) {
                    return failure(i, "head line, expected \"" + expected + "\"");
                }
                ++i;
            }
            if (shape_.totalsLine) {
                // When the foot is reached too early the view is empty, so taking the prefix fails
                // and the missing line is reported.
                std::string_view totals = i < footStart ? lines_[i] : std::string_view();
                if (!take(totals, "<center>") || !takeSuffix(totals, "</center>")) {
                    return failure(i, "totals line");
                }
                facts_.totalsText = std::string(totals);
                ++i;
            }
        }
        while (i < footStart) {
            if (lines_[i] == Closer) {
                ++i;
                bool separator = false;
                if (i < footStart && lines_[i] == "<hr>") {
                    separator = true;
                    ++i;
                }
                // A closing line with neither a separator nor an anchor after it is accepted, and
                // the walk goes on with the next line as text.
                if (i < footStart && lines_[i].starts_with("<A NAME=\"")) {
                    if (std::string error = entry(i, footStart); !error.empty()) {
                        return error;
                    }
                    // Added once entry() has succeeded and added its own facts, which keeps one
                    // index for names, numbers, descriptions, separators and following lines.
                    facts_.separatorBefore.push_back(separator);
                    facts_.linesAfter.emplace_back();
                } else if (separator) {
                    return failure(i - 1, "<hr> without an entry after it");
                }
                continue;
            }
            // Continuation text, or a line an entry did not account for.
            if (!isEscapedListText(lines_[i])) {
                // An anchor line without the closing line before it also ends here, because its
                // "<" is not escaped list text.
                return failure(i, "markup or a bare special character outside the fixed lines");
            }
            // Text ahead of the first entry must be escaped as well, but there is no entry to file
            // it under, so it is not recorded.
            if (!facts_.linesAfter.empty()) {
                facts_.linesAfter.back().push_back(unescapeListText(lines_[i]));
            }
            ++i;
        }
        return {};
    }

private:
    // `line` counts from 0 and the message from 1. An index past the last line is allowed and
    // leaves out the quoted line, which is otherwise cut at 300 characters.
    std::string failure(size_t line, const std::string& what) const {
        std::string text = "line " + std::to_string(line + 1) + ": " + what;
        if (line < lines_.size()) {
            text += "\n  got: \"" + std::string(lines_[line].substr(0, 300)) + "\"";
        }
        return text;
    }

    // Builds the foot that the shape calls for and lays it against the end of the page. With both
    // the index and the mail link it has 6 lines, so in a page of 100 lines it starts at index 94;
    // with neither it has 4.
    std::string findFoot(size_t& footStart) {
        std::vector<std::string> foot;
        foot.push_back(std::string(Closer));
        foot.push_back("");  // the count line, checked below
        if (shape_.createIndex) {
            foot.push_back(
                "<br><br><h4><b><a href=\"idxfilebase.html\">Back to The Index Page</a></b></h>");
        }
        if (shape_.emailLink) {
            foot.push_back("<br><br><center><h4><b><a href=\"mailto:" + shape_.webmasterEmail +
                           "\">Mail to: " + shape_.webmasterEmail + "</a></b></h></center>");
        }
        foot.push_back("<br><br><br><center>Pages created with Kolvane /Pro 3.1 Beta 2</center>");
        foot.push_back("</BODY></HTML>");
        if (lines_.size() < foot.size()) {
            return "the page has no complete foot";
        }
        footStart = lines_.size() - foot.size();
        for (size_t k = 0; k < foot.size(); ++k) {
            if (k == 1) {
                std::string_view count = lines_[footStart + k];
                // The blank after the number is part of the line. Eighteen digits at most keep the
                // value within a long long.
                if (!take(count, "<center>Number of files in current area: ") ||
                    !takeSuffix(count, " ") || count.empty() || count.size() > 18) {
                    return failure(footStart + k, "foot count line");
                }
                long long value = 0;
                for (char c : count) {
                    if (!isDigit(c)) {
                        return failure(footStart + k, "foot count line");
                    }
                    value = value * 10 + (c - '0');
                }
                facts_.footCount = value;
            } else if (lines_[footStart + k] != foot[k]) {
                return failure(footStart + k, "foot line, expected \"" + foot[k] + "\"");
            }
        }
        return {};
    }

    // One entry from its anchor line to its description line.
    std::string entry(size_t& i, size_t end) {
        // Hands out the line at `i` and moves on, so after a successful read the line in question
        // is i - 1. At `end` it returns false and leaves `i` alone.
        auto next = [&](std::string_view& line) {
            if (i >= end) {
                return false;
            }
            line = lines_[i++];
            return true;
        };
        std::string_view line;
        // The result can be ignored, since run() has already seen the anchor line at `i`, ahead of
        // the foot.
        next(line);
        std::string_view number = line;
        if (!take(number, "<A NAME=\" ") ||
            !takeSuffix(number,
                        " \"></A><TABLE WIDTH=\"100%\" CELLSPADDING=0 CELLSPACING=0 BORDER=3>") ||
            number.empty() || number.size() > 18) {
            return failure(i - 1, "anchor line");
        }
        long long value = 0;
        for (char c : number) {
            if (!isDigit(c)) {
                return failure(i - 1, "anchor number");
            }
            value = value * 10 + (c - '0');
        }
        // Recorded without being compared with the position of the entry; the caller finds the
        // numbers in page order.
        facts_.anchorNumbers.push_back(value);

        if (!next(line) || line != "<TR>") {
            return failure(i - 1, "<TR> after the anchor");
        }
        std::string_view target;
        std::string encodedName;
        if (!next(line)) {
            return failure(i, "first link line missing");
        }
        target = line;
        // Once the fixed parts and the virtual path are off, `target` is the encoded file name
        // alone, which linkTarget() decodes into `encodedName`.
        if (!take(target, "<TD WIDTH=\"20%\" ROWSPAN=4><A HREF=\"" + shape_.virtualPath) ||
            !takeSuffix(target, "\">") || !linkTarget(target, encodedName)) {
            return failure(i - 1, "first link line");
        }
        if (!next(line)) {
            return failure(i, "second link line missing");
        }
        std::string_view second = line;
        // The second link must repeat the target of the first character for character, before its
        // own shown name begins.
        if (!take(second, "<A HREF=\"" + shape_.virtualPath) || !take(second, target) ||
            !take(second, "\"><FONT FACE=ARIAL SIZE=3><B>") ||
            !takeSuffix(second, "</B></FONT></A></TD>") || !isEscapedListText(second)) {
            return failure(i - 1, "second link line");
        }
        // Both sides are in escaped form here: a target of "a%231.zip" needs "a#1.zip" as the name
        // shown.
        if (second != encodedName) {
            return failure(i - 1, "the link target does not name the file shown");
        }
        const std::u32string name = unescapeListText(second);
        // Counted after unescaping, so "&amp;" is one character of the 13. An empty name is
        // refused even when the shape is lenient.
        if (name.empty() || (name.size() > 13 && !shape_.lenient)) {
            return failure(i - 1, "a file name of " + std::to_string(name.size()) + " characters");
        }
        facts_.names.push_back(name);
        if (!next(line) || line != "<TR>") {
            return failure(i - 1, "<TR> after the links");
        }

        // Without details the description opening line must follow the links directly.
        if (shape_.details) {
            std::string_view text;
            if (!next(line) || line !=
                                   "<TD VALIGN=TOP><TABLE WIDTH=\"100%\"cellpadding=0 "
                                   "cellspacing=0 border=1><TR>") {
                return failure(i - 1, "detail table line");
            }
            // As with the name, the column limit counts unescaped characters, and a lenient shape
            // lifts the limit but not the rest of the test.
            if (!next(line) ||
                !slot(line, "<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Date: <B>",
                      "</B></FONT></TD>", text) ||
                (unescapeListText(text).size() > 9 && !shape_.lenient)) {
                return failure(i - 1, "date line");
            }
            if (!next(line) ||
                !slot(line, "<TD ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\">Size: <B>",
                      "</B> Bytes.</FONT></TD>", text) ||
                (unescapeListText(text).size() > 7 && !shape_.lenient)) {
                return failure(i - 1, "size line");
            }
            // A size too large to time shows "?" in all four cells, or in none.
            size_t untimed = 0;
            for (std::string_view label : TimeLabels) {
                std::string_view time;
                if (!next(line)) {
                    return failure(i - 1, "time line");
                }
                time = line;
                if (!take(time, "<TD COLSPAN=2 ALIGN=CENTER><FONT FACE=ARIAL SIZE=\"2\"><B>") ||
                    !takeSuffix(time, label) ||
                    !(time == "?" || isTimeValue(time, shape_.decimalMark))) {
                    return failure(i - 1, "time line");
                }
                untimed += time == "?" ? 1 : 0;
            }
            if (untimed != 0 && untimed != std::size(TimeLabels)) {
                return failure(i - 1, "\"?\" in some of the time cells only");
            }
        }
        if (!next(line) || line != "<TR><TD COLSPAN=10><FONT SIZE=\"3\"><B><PRE><center>") {
            return failure(i - 1, "description opening line");
        }
        // An empty line passes as escaped text, so an entry without a description must still have
        // its description line.
        if (!next(line) || !isEscapedListText(line)) {
            return failure(i - 1, "description line");
        }
        facts_.descriptions.push_back(unescapeListText(line));
        // `i` is now on the line after the description, where run() goes on and files any text
        // under this entry.
        return {};
    }

    const std::vector<std::string_view>& lines_;
    const AreaPageShape& shape_;
    AreaPageFacts& facts_;
};

}  // namespace

// Empty text passes. An "&" must start an entity that entityLength() knows, so "&nbsp;" and
// "&#65;" are refused, and the loop then jumps past the accepted entity.
bool isEscapedListText(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80 || c == '<' || c == '>' || c == '"' ||
            c == '\r' || c == '\n') {
            return false;
        }
        if (c == '&') {
            const size_t length = entityLength(text.substr(i));
            if (length == 0) {
                return false;
            }
            i += length - 1;
        }
    }
    return true;
}

// Expects text that isEscapedListText() accepts, and the calls in the checker test that first. At
// any other "&" the length would be 0, and substr(2) on the empty entity would throw.
std::u32string unescapeListText(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(static_cast<unsigned char>(text[i]));
            continue;
        }
        const size_t length = entityLength(text.substr(i));
        const std::string_view entity = text.substr(i, length);
        if (entity == "&amp;") {
            out.push_back(U'&');
        } else if (entity == "&lt;") {
            out.push_back(U'<');
        } else if (entity == "&gt;") {
            out.push_back(U'>');
        } else if (entity == "&quot;") {
            out.push_back(U'"');
        } else {
            char32_t value = 0;
            // Leaves out "&#" in front and the semicolon behind, 3 characters in all: "&#233;" has
            // 6, so the 3 digits "233" remain. entityLength() has already limited the value to
            // 0x10FFFF.
            for (char c : entity.substr(2, entity.size() - 3)) {
                value = value * 10 + static_cast<char32_t>(c - '0');
            }
            out.push_back(value);
        }
        i += length - 1;
    }
    return out;
}

std::string checkAreaPage(std::string_view page, const AreaPageShape& shape, AreaPageFacts& facts) {
    // Clears what an earlier page left behind. After an error the facts may be filled in part, up
    // to the line that failed, so they describe the page only when the result is empty.
    facts = AreaPageFacts{};
    std::vector<std::string_view> lines;
    if (std::string error = splitPage(page, lines); !error.empty()) {
        return error;
    }
    return Checker(lines, shape, facts).run();
}

}  // namespace kolvane::fuzz
