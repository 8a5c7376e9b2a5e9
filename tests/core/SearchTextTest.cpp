#include "core/site/SearchText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kolvane {
namespace {

// The words of a text by the rules alone, a byte at a time, to hold the faster
// ways to.
std::string wordsOf(std::string out, std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; };
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && blank(text[at])) {
            ++at;
        }
        size_t end = at;
        while (end < text.size() && !blank(text[end])) {
            ++end;
        }
        if (end == at) {
            break;
        }
        if (!out.empty() && out.back() != '\t') {
            out += ' ';
        }
        out.append(text.substr(at, end - at));
        at = end;
    }
    return out;
}

std::string searchText(std::string out, std::string_view text) {
    appendSearchText(out, text);
    return out;
}

TEST(SearchText, WordsStandBetweenSingleBlanks) {
    struct Case {
        std::string before, text, expected;
    };
    const Case cases[] = {
        {"1\t", "a useful utility for DOS", "1\ta useful utility for DOS"},
        {"1\t", "first line\nsecond line", "1\tfirst line second line"},
        {"1\t", "  tabs\tand\x01 controls \x7f go  ", "1\ttabs and controls go"},
        {"1\t", "line\n\n\nafter blank lines\n", "1\tline after blank lines"},
        {"1\t", " \n\t\n ", "1\t"},
        {"1\t", "", "1\t"},
        {"", "a  b", "a b"},
        {"1\t", "caf\xc3\xa9 men\xc3\xbc", "1\tcaf\xc3\xa9 men\xc3\xbc"},
        // Two blanks side by side across the eight or sixteen bytes looked at in one
        // step.
        {"1\t", "abcdefg  hijklmnop", "1\tabcdefg hijklmnop"},
        {"1\t", "abcdefgh ijklmnop", "1\tabcdefgh ijklmnop"},
        {"1\t", "abcdefghijklmno  pqrstuvwxyz", "1\tabcdefghijklmno pqrstuvwxyz"},
        {"1\t", "abcdefghijklmno\n pqrstuvwxyzabcdef", "1\tabcdefghijklmno pqrstuvwxyzabcdef"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searchText(c.before, c.text), c.expected) << c.text;
        EXPECT_EQ(wordsOf(c.before, c.text), c.expected) << c.text;
    }
}

// Many texts of blanks, controls, line ends and letters, each as the rules have it.
TEST(SearchText, AnyTextAsItsWordsByTheRules) {
    const std::string alphabet = std::string("  \t\n\x01\x1f\x7f\x80", 8) + "ab\xc3\xa9";
    std::mt19937 random(20261222);
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 70, ' ');
        for (char& c : text) {
            // Mostly letters and single blanks, as lists have them.
            c = random() % 4 != 0 ? "abcd efg"[random() % 8] : alphabet[random() % alphabet.size()];
        }
        for (const char* before : {"7\t", ""}) {
            ASSERT_EQ(searchText(before, text), wordsOf(before, text)) << '"' << text << '"';
        }
    }
}

}  // namespace
}  // namespace kolvane
