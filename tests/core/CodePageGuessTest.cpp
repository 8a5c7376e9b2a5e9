// encoding = guess: the code page a list is read in, from its first bytes, for short
// lists of each code page a board may have written.
#include "core/lists/CodePageGuess.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/NamedCases.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::PrintTo;

// `text` (UTF-8) in the code page `name`, as iconv writes it.
std::string encoded(const std::string& text, const char* name) {
    iconv_t converter = iconv_open(name, "UTF-8");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << name;
    std::string out(text.size() * 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* to = out.data();
    size_t toLeft = out.size();
    EXPECT_NE(iconv(converter, &in, &inLeft, &to, &toLeft), static_cast<size_t>(-1)) << name;
    iconv_close(converter);
    out.resize(out.size() - toLeft);
    return out;
}

const std::string Russian = test::crlfLines({
    "MODEM.ZIP    Программа для работы с модемом, новая версия",
    "FMAN.ZIP     Файловый менеджер, исправлены ошибки и добавлена справка",
});

struct GuessCase {
    const char* name;
    std::string text;      // UTF-8
    const char* codePage;  // iconv's name for it
    ListEncoding expected;
};

class EncodingGuess : public testing::TestWithParam<GuessCase> {};

TEST_P(EncodingGuess, ReadsEachListInItsCodePage) {
    const GuessCase& c = GetParam();
    test::TempFolder folder;
    folder.write("files.bbs", encoded(c.text, c.codePage));
    EXPECT_EQ(encodingToRead(folder / "files.bbs", ListEncoding::Guess), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodingGuess,
    testing::Values(
        // Accents CP437 and CP850 share, and box drawing of CP437: CP437, as Auto reads.
        GuessCase{"Cp437",
                  test::crlfLines({"╒══════════════╕ Spiele für Kinder ╒══════╕",
                                   "QUEST.ZIP    Jeu de rôle français, très réussi, avec éditeur",
                                   "MAZE.ZIP     Labyrinth-Spiel, schöne Grafik ░▒▓█"}),
                  "CP437", ListEncoding::Cp437},
        // ã and õ, which CP437 has no letters for.
        GuessCase{"Cp850",
                  test::crlfLines({"COMUN.ZIP    Programa de comunicações, versão nova",
                                   "SAOPAULO.ZIP Informações sobre São Paulo e opções",
                                   "LIÇÕES.ZIP   Lições de português, não só gramática"}),
                  "CP850", ListEncoding::Cp850},
        GuessCase{"Latin1",
                  test::crlfLines({"GRUSS.ZIP    Schöne Grüße aus München, für Kinder",
                                   "CAFE.ZIP     Le café de la fenêtre était très agréable",
                                   "NINO.ZIP     El niño y el señor, año nuevo"}),
                  "ISO-8859-1", ListEncoding::Latin1},
        GuessCase{"Cp866", Russian, "CP866", ListEncoding::Cp866},
        GuessCase{"Cp1251", Russian, "CP1251", ListEncoding::Cp1251},
        GuessCase{"Koi8R", Russian, "KOI8-R", ListEncoding::Koi8R},
        GuessCase{"Utf8", Russian, "UTF-8", ListEncoding::Utf8},
        // Nothing above ASCII: nothing to guess from, read as Auto.
        GuessCase{"Ascii", test::crlfLines({"DOOM.ZIP     Doom shareware"}), "ASCII",
                  ListEncoding::Auto}),
    test::CaseName());

TEST(EncodingGuess, ReadsOnlyTheListsFirstBytes) {
    test::TempFolder folder;
    std::string list;
    while (list.size() < 70 * 1024) {  // past 64 KiB however line ends count
        list += "DOOM.ZIP     Doom shareware\r\n";
    }
    folder.write("files.bbs", list + encoded(Russian, "CP866"));
    EXPECT_EQ(encodingToRead(folder / "files.bbs", ListEncoding::Guess), ListEncoding::Auto);
    folder.write("short.bbs", encoded(Russian, "CP866") + list);
    EXPECT_EQ(encodingToRead(folder / "short.bbs", ListEncoding::Guess), ListEncoding::Cp866);
}

TEST(EncodingGuess, OtherEncodingsAndUnreadableListsStayAsSet) {
    test::TempFolder folder;
    folder.write("files.bbs", encoded(Russian, "CP866"));
    EXPECT_EQ(encodingToRead(folder / "files.bbs", ListEncoding::Latin1), ListEncoding::Latin1);
    EXPECT_EQ(encodingToRead(folder / "files.bbs", ListEncoding::Auto), ListEncoding::Auto);
    EXPECT_EQ(encodingToRead(folder / "none.bbs", ListEncoding::Guess), ListEncoding::Auto);
}

// Only a guessed Western code page reads line by line; a Cyrillic or UTF-8 guess, and
// a code page named in lists.ini, read the whole list as they are.
TEST(EncodingGuess, OnlyAGuessedWesternCodePageReadsLineByLine) {
    struct SettleCase {
        std::string list;
        ListEncoding set;
        ListEncoding encoding;
        bool byLine;
    };
    const std::string latin1 =
        encoded(test::crlfLines({"GRUSS.ZIP    Schöne Grüße aus München, für Kinder",
                                 "CAFE.ZIP     Le café de la fenêtre était très agréable"}),
                "ISO-8859-1");
    test::TempFolder folder;
    for (const SettleCase& c : std::vector<SettleCase>{
             {latin1, ListEncoding::Guess, ListEncoding::Latin1, true},
             {test::crlfLines({"DOOM.ZIP     Doom shareware"}), ListEncoding::Guess,
              ListEncoding::Cp437, true},
             {encoded(Russian, "CP866"), ListEncoding::Guess, ListEncoding::Cp866, false},
             {Russian, ListEncoding::Guess, ListEncoding::Utf8, false},
             {latin1, ListEncoding::Cp437, ListEncoding::Cp437, false},
             {latin1, ListEncoding::Auto, ListEncoding::Auto, false}}) {
        folder.write("files.bbs", c.list);
        ListReading reading;
        reading.encoding = c.set;
        settleEncoding(folder / "files.bbs", reading);
        EXPECT_EQ(reading.encoding, c.encoding) << c.list;
        EXPECT_EQ(reading.westernByLine, c.byLine) << c.list;
    }
}

}  // namespace
}  // namespace kolvane
