/*
 * Pins down how raw bytes become text and back. List lines and settings lines are both tried as
 * UTF-8 first, but fall back to different code pages: CP437 for lists, Windows-1252 for settings.
 * The remaining tests cover lower-casing and a UTF-8 round trip.
 */
#include "core/text/TextCodec.h"

#include <gtest/gtest.h>

#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string text;
};

class ListLineDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(ListLineDecoding, Utf8WhereValidElseCp437) {
    // Starting with old content proves that decoding replaces the output; the Empty case would
    // fail if it appended or returned early.
    std::u32string out = U"left over";
    decodeListLine(GetParam().bytes, out);
    EXPECT_EQ(out, GetParam().text);
}

// Validity is strict: C0 AF is an overlong slash, ED A0 80 encodes surrogate U+D800, and E2 82
// lacks its third byte, so each falls back to CP437.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLineDecoding,
    testing::Values(DecodeCase{"Ascii", "game.zip  x", U"game.zip  x"},
                    DecodeCase{"Empty", "", U""},
                    DecodeCase{"Cp437BoxAndAccent", "\xc4\xb3\x82\xe1",
                               U"\u2500\u2502\u00e9\u00df"},
                    DecodeCase{"Utf8Accent", "caf\xc3\xa9", U"caf\u00e9"},
                    DecodeCase{"Utf8FourBytes", "\xf0\x9f\x98\x80", U"\U0001F600"},
                    // One invalid byte makes the whole line CP437.
                    DecodeCase{"MixedIsCp437", "\xc3\xa9 \x82", U"\u251c\u2310 \u00e9"},
                    DecodeCase{"OverlongIsCp437", "\xc0\xaf", U"\u2514\u00bb"},
                    DecodeCase{"SurrogateIsCp437", "\xed\xa0\x80", U"\u03c6\u00e1\u00c7"},
                    DecodeCase{"TruncatedIsCp437", "a\xe2\x82", U"a\u0393\u00e9"}),
    test::CaseName());

TEST(TextCodec, LowerCaseTurnsAsciiAndLatinCapitalsOnly) {
    // U+00C0 gains 0x20 to become U+00E0, but U+00D7, the multiplication sign amid the capitals,
    // must stay. So must U+0178 and Greek U+0391, although Unicode gives them lower-case forms.
    std::u32string text = U"AZaz09\u00c0\u00d6\u00d7\u00d8\u00de\u00df\u0178\u0391\u2500";
    toLowerCase(text);
    EXPECT_EQ(text, U"azaz09\u00e0\u00f6\u00d7\u00f8\u00fe\u00df\u0178\u0391\u2500");
}

TEST(TextCodec, SettingsLinesAreUtf8ElseWindows1252) {
    EXPECT_EQ(decodeSettingsLine("Caf\xc3\xa9"), "Caf\xc3\xa9");
    // E9 followed by a space is invalid UTF-8, so 80 is read as the euro sign, three bytes in
    // UTF-8.
    EXPECT_EQ(decodeSettingsLine("Caf\xe9 \x80"), "Caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(decodeSettingsLine("plain"), "plain");
}

TEST(TextCodec, Utf8RoundTrip) {
    // One character for each UTF-8 length, one to four bytes, giving ten bytes in total.
    std::u32string text = U"a\u00e9\u2500\U0001F600";
    std::string utf8;
    for (char32_t c : text) {
        appendUtf8(utf8, c);
    }
    EXPECT_EQ(utf8, "a\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80");
    EXPECT_TRUE(isValidUtf8(utf8));
    std::u32string back;
    decodeUtf8(utf8, back);
    EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace kolvane
