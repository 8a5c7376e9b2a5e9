// A list in a Western code page read line by line: each line in the list's own page
// unless that reads it wrongly and another of CP437, CP850 and Latin-1 clearly better,
// UTF-8 lines as UTF-8, and CP437 art left as art.
#include "core/text/WesternPages.h"

#include <gtest/gtest.h>

#include "core/text/ListEncoding.h"
#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;

struct LineCase {
    const char* name;
    ListEncoding own;  // the page the guess found for the list
    std::string bytes;
    std::u32string text;
    ListEncoding readIn;
};

class WesternByLine : public testing::TestWithParam<LineCase> {};

TEST_P(WesternByLine, EachLineInThePageThatFitsIt) {
    const LineCase& c = GetParam();
    ListLineDecoder decoder(c.own, true);
    std::u32string out = U"left over from a longer line";
    decoder.decode(c.bytes, out);
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(decoder.lastRead(), c.readIn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WesternByLine,
    testing::Values(
        // A CP437 list: its own letters, and lines typed in Latin-1 or CP850.
        LineCase{"Cp437Umlaut", ListEncoding::Cp437, "Kurzbeschreibung f\x81r Kinder",
                 U"Kurzbeschreibung f\u00fcr Kinder", ListEncoding::Cp437},
        LineCase{"Cp437Acute", ListEncoding::Cp437, "Caf\x82 au lait", U"Caf\u00e9 au lait",
                 ListEncoding::Cp437},
        LineCase{"Cp437Eszett", ListEncoding::Cp437,
                 "Stra\xe1"
                 "e",
                 U"Stra\u00dfe", ListEncoding::Cp437},
        LineCase{"Latin1Umlaut", ListEncoding::Cp437, "Spiele f\xfcr Kinder",
                 U"Spiele f\u00fcr Kinder", ListEncoding::Latin1},
        LineCase{"Latin1Acute", ListEncoding::Cp437, "Caf\xe9", U"Caf\u00e9", ListEncoding::Latin1},
        LineCase{"Latin1WordOfOneLetter", ListEncoding::Cp437, "Voil\xe0, \xe0 la carte",
                 U"Voil\u00e0, \u00e0 la carte", ListEncoding::Latin1},
        LineCase{"Cp850Tilde", ListEncoding::Cp437, "S\xc6o Paulo", U"S\u00e3o Paulo",
                 ListEncoding::Cp850},
        LineCase{"Utf8", ListEncoding::Cp437, "Caf\xc3\xa9", U"Caf\u00e9", ListEncoding::Utf8},
        // CP437 art, which other pages would read as accents.
        LineCase{"BoxFrame", ListEncoding::Cp437, "\xc9\xcd\xcd\xcd\xbb",
                 U"\u2554\u2550\u2550\u2550\u2557", ListEncoding::Cp437},
        LineCase{"BoxesBetweenWords", ListEncoding::Cp437, "\xb3 Spiele \xb3 \xc4\xc4 Action",
                 U"\u2502 Spiele \u2502 \u2500\u2500 Action", ListEncoding::Cp437},
        LineCase{
            "BoxesAgainstWords", ListEncoding::Cp437, "\xcd\xcd\xcdTitel\xcd\xcd\xcd \xc4Games\xc4",
            U"\u2550\u2550\u2550Titel\u2550\u2550\u2550 \u2500Games\u2500", ListEncoding::Cp437},
        LineCase{"HalfBlocksBetweenLetters", ListEncoding::Cp437, "UU U\xdf U\xdfU\xdfU",
                 U"UU U\u2580 U\u2580U\u2580U", ListEncoding::Cp437},
        LineCase{"GreekLettersSpellingAName", ListEncoding::Cp437, "-=[\xe1last\xe4rSound BBS]=-",
                 U"-=[\u00dflast\u03a3rSound BBS]=-", ListEncoding::Cp437},
        LineCase{"DegreesAfterADigit", ListEncoding::Cp437,
                 "Sensor 10\xf8"
                 "C",
                 U"Sensor 10\u00b0C", ListEncoding::Cp437},
        // A Latin-1 list: its own letters, CP437 lines and art.
        LineCase{"Latin1Own", ListEncoding::Latin1,
                 "Gr\xfc\xdf"
                 "e aus M\xfcnchen",
                 U"Gr\u00fc\u00dfe aus M\u00fcnchen", ListEncoding::Latin1},
        LineCase{"Cp437InLatin1List", ListEncoding::Latin1, "Kurzbeschreibung f\x81r Kinder",
                 U"Kurzbeschreibung f\u00fcr Kinder", ListEncoding::Cp437},
        LineCase{"BoxFrameInLatin1List", ListEncoding::Latin1, "\xc9\xcd\xcd\xcd\xbb",
                 U"\u2554\u2550\u2550\u2550\u2557", ListEncoding::Cp437},
        LineCase{"NoBreakBlanks", ListEncoding::Latin1, "Preis\xa0und\xa0Leistung",
                 U"Preis\u00a0und\u00a0Leistung", ListEncoding::Latin1},
        // A CP850 list and a Latin-1 line.
        LineCase{"Latin1InCp850List", ListEncoding::Cp850, "Spiele f\xfcr Kinder",
                 U"Spiele f\u00fcr Kinder", ListEncoding::Latin1}),
    test::CaseName());

// Without the line-by-line reading, or for a page that is no Western one, a decoder
// reads every line in its own encoding.
TEST(WesternByLine, OnlyForAWesternPageThatAsksForIt) {
    const std::string latin1 = "Spiele f\xfcr Kinder";
    std::u32string out;
    ListLineDecoder named(ListEncoding::Cp437);
    named.decode(latin1, out);
    EXPECT_EQ(out, U"Spiele f\u207fr Kinder");
    EXPECT_EQ(named.lastRead(), ListEncoding::Cp437);
    ListLineDecoder cyrillic(ListEncoding::Cp866, true);
    cyrillic.decode("\x8f\xe0\xae", out);
    EXPECT_EQ(out, U"\u041f\u0440\u043e");
    EXPECT_EQ(cyrillic.lastRead(), ListEncoding::Cp866);
}

}  // namespace
}  // namespace kolvane
