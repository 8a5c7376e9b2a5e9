/*
 * Tests the lenient reading of list lines, where a line becomes an entry, a continuation, page
 * text or a blank line. readLenientLine is run on char32_t text and again on bytes, and both
 * results must agree. A second table also passes the shape of the list, which marks entries that
 * do not look like the rest as off shape. The last tests go the other way: ListShapeTally gathers
 * the traits of entries and tells the shape they share.
 */
#include "core/lists/ListLines.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;

constexpr auto Normal = ListFormat::Normal;
constexpr auto Extended = ListFormat::Extended;
constexpr auto FilesLst = ListFormat::FilesLst;

struct LenientCase {
    const char* name;
    // No value stands for a list without a format, where the whole line becomes the description.
    std::optional<ListFormat> format;
    // Whether an entry came before; it decides if a line that starts blank continues that entry or
    // is page text.
    bool afterEntry;
    std::u32string line;
    LineKind kind;
    // Entry: name, size, date, description; else the carried text in `text`.
    std::u32string text;
    // The fields from here on are compared only for entries. Blanks inside the columns count, so "
    // 123456" differs from "123456".
    std::u32string size = U"";
    std::u32string date = U"";
    std::u32string description = U"";
};

// Turns a field into an owned string so that both sides of EXPECT_EQ have the same type.
std::u32string str(std::u32string_view text) {
    return std::u32string(text);
}

// The table also fixes some smaller rules. A counter such as [12] or {  0} in front of the
// description or the size is dropped with the blanks after it, but {  }, {3] and [beta] stay as
// text, and so does a [1] later in the line. A quoted name may hold blanks; when the quotes are
// unclosed, empty or hold only blanks, they count as ordinary characters and the name ends at the
// first blank.
class LenientLines : public testing::TestWithParam<LenientCase> {};

// An entry puts its parts in read.entry, the other kinds put their text in read.carried. A
// continuation outside the exact forms loses its leading blanks and tabs and at most one marker
// after them: "   | > quoted" carries " > quoted". One blank alone is a blank line, two are a
// continuation without text.
TEST_P(LenientLines, ReadsWhatAPersonWouldTakeAsTheFiles) {
    const LenientCase& c = GetParam();
    const LenientLine<char32_t> read = readLenientLine<char32_t>(c.line, c.format, c.afterEntry);
    // Stops here on a wrong kind, since the kind decides which fields hold the result.
    ASSERT_EQ(read.kind, c.kind);
    if (c.kind == LineKind::Entry) {
        EXPECT_EQ(str(read.entry.name), c.text);
        EXPECT_EQ(str(read.entry.sizeField), c.size);
        EXPECT_EQ(str(read.entry.dateField), c.date);
        EXPECT_EQ(str(read.entry.description), c.description);
    } else {
        EXPECT_EQ(str(read.carried), c.text);
    }

    // Plain ASCII lines are read as bytes; both widths must agree.
    if (std::all_of(c.line.begin(), c.line.end(), [](char32_t ch) { return ch < 0x80; })) {
        // Each code point is below 0x80, so the narrowing to char loses nothing.
        const std::string bytes(c.line.begin(), c.line.end());
        const LenientLine<char> narrow = readLenientLine<char>(bytes, c.format, c.afterEntry);
        EXPECT_EQ(narrow.kind, read.kind);
        // Only lengths are compared, as the two reads hold different character types; the text
        // itself was checked above on the wide read.
        EXPECT_EQ(narrow.entry.name.size(), read.entry.name.size());
        EXPECT_EQ(narrow.entry.description.size(), read.entry.description.size());
        EXPECT_EQ(narrow.carried.size(), read.carried.size());
    }
}

// The 31 blanks in front of two exact continuation forms. With a bar next, the bar is dropped and
// the rest kept; without one, the text after the 31 blanks is kept, so 34 blanks leave three in
// front of the text.
const std::u32string Blanks31(31, U' ');

// Counted from 0, Normal text starts in column 13, so nine letters and six blanks leave two blanks
// in the description. Extended has the size in 14 to 20, the date in 22 to 30 and the text from
// 33; FilesLst has them one column further. A line that does not fit these columns is read as
// words, which drops the padding. A word that cannot be the size or date due at its place makes
// the line page text: 204G.EXE is no size, Serial no date.
INSTANTIATE_TEST_SUITE_P(
    Cases, LenientLines,
    testing::Values(
        // Continuations: the exact forms as today, then any line that starts blank.
        LenientCase{"BarForm", Normal, true, Blanks31 + U"| game.", LineKind::Continuation,
                    U" game."},
        LenientCase{"ColumnFormOf34Blanks", FilesLst, true, Blanks31 + U"   designed",
                    LineKind::Continuation, U"   designed"},
        LenientCase{"TabsAndBlanks", Normal, true, U"\t\t  musical sound", LineKind::Continuation,
                    U"musical sound"},
        LenientCase{"OneBlank", Normal, true, U" 1950's Clipart", LineKind::Continuation,
                    U"1950's Clipart"},
        LenientCase{"OneMarkerDropped", Normal, true, U"   | > quoted", LineKind::Continuation,
                    U" > quoted"},
        LenientCase{"PlusAfterTab", Normal, true, U"\t+needs dos", LineKind::Continuation,
                    U"needs dos"},
        LenientCase{"TwoBlanksAlone", Normal, true, U"  ", LineKind::Continuation, U""},
        // Text of the page.
        LenientCase{"HeaderBeforeTheFirstEntry", Normal, false, U" Aminet Amiga CDROM",
                    LineKind::Text, U" Aminet Amiga CDROM"},
        LenientCase{"ExactContinuationBeforeTheFirstEntry", Normal, false, U" +note",
                    LineKind::Text, U"note"},
        LenientCase{"DashComment", Normal, true, U"-- new uploads --", LineKind::Text,
                    U"-- new uploads --"},
        LenientCase{"RuleOfEquals", Normal, true, U"==== ====", LineKind::Text, U"==== ===="},
        LenientCase{"RuleOfBoxDrawing", Extended, false, U"\u2550\u2550\u2550\u2550",
                    LineKind::Text, U"\u2550\u2550\u2550\u2550"},
        LenientCase{"ColumnHeaderOfExtended", Extended, false,
                    U"Name           Size    Date      Description", LineKind::Text,
                    U"Name           Size    Date      Description"},
        LenientCase{"PathLineOfFilesLst", FilesLst, true, U"path: \\aminet\\comm", LineKind::Text,
                    U"path: \\aminet\\comm"},
        // Blank lines stay blank lines.
        LenientCase{"Empty", Normal, true, U"", LineKind::Blank, U""},
        LenientCase{"OneSpace", Normal, true, U" ", LineKind::Blank, U""},
        // Entries of Normal lists.
        LenientCase{"NormalInColumns", Normal, false, U"TOOLS.ZIP    Handy tools", LineKind::Entry,
                    U"TOOLS.ZIP", U"", U"", U"Handy tools"},
        LenientCase{"NormalKeepsBlanksOfItsColumn", Normal, false, U"TOOLS.ZIP      two in",
                    LineKind::Entry, U"TOOLS.ZIP", U"", U"", U"  two in"},
        LenientCase{"NormalNameAlone", Normal, false, U"AUTOBOOT.WS ", LineKind::Entry,
                    U"AUTOBOOT.WS", U"", U"", U""},
        LenientCase{"NormalDescriptionInTheNameColumns", Normal, false, U"A.ZIP desc here",
                    LineKind::Entry, U"A.ZIP", U"", U"", U"desc here"},
        LenientCase{"NormalLongName", Normal, false,
                    U"TEMPERATURE_SYSTEM.INO \u041e\u0442\u0447\u0451\u0442", LineKind::Entry,
                    U"TEMPERATURE_SYSTEM.INO", U"", U"", U"\u041e\u0442\u0447\u0451\u0442"},
        LenientCase{"NormalNameAndTab", Normal, false, U"SHUFFLE.EXE\t\t(the game)",
                    LineKind::Entry, U"SHUFFLE.EXE", U"", U"", U"(the game)"},
        LenientCase{"QuotedNameWithBlanks", Normal, false, U"\"my file.txt\" Notes",
                    LineKind::Entry, U"my file.txt", U"", U"", U"Notes"},
        LenientCase{"QuotedShortName", Normal, false, U"\"qa\" QA pages", LineKind::Entry, U"qa",
                    U"", U"", U"QA pages"},
        LenientCase{"QuoteNotClosed", Normal, false, U"\"odd name", LineKind::Entry, U"\"odd", U"",
                    U"", U"name"},
        LenientCase{"EmptyQuotes", Normal, false, U"\"\"LSFEI https://example.org/",
                    LineKind::Entry, U"\"\"LSFEI", U"", U"", U"https://example.org/"},
        LenientCase{"QuotesAroundBlanks", Normal, false, U"\"  \" Notes", LineKind::Entry, U"\"",
                    U"", U"", U"\" Notes"},
        LenientCase{"CounterInTheColumns", Normal, false, U"ZONE66G.ZIP  [00] **ZONE 66**",
                    LineKind::Entry, U"ZONE66G.ZIP", U"", U"", U"**ZONE 66**"},
        LenientCase{"CounterAfterBlanks", Normal, false, U"1WOLF3D.ZIP   [0]  Wolfenstein",
                    LineKind::Entry, U"1WOLF3D.ZIP", U"", U"", U"Wolfenstein"},
        LenientCase{"CounterAfterALongName", Normal, false, U"PhoneCall21_GR.lha [12] Greek",
                    LineKind::Entry, U"PhoneCall21_GR.lha", U"", U"", U"Greek"},
        LenientCase{"BracesCounterPadded", Normal, false, U"QWK.ZIP      {  0} Mail reader",
                    LineKind::Entry, U"QWK.ZIP", U"", U"", U"Mail reader"},
        LenientCase{"BracesCounterAfterALongName", Normal, false, U"LongMacName1.sit {12} Mac tool",
                    LineKind::Entry, U"LongMacName1.sit", U"", U"", U"Mac tool"},
        LenientCase{"BracesThatAreNoCounter", Normal, false, U"A.ZIP        {THP}'s door",
                    LineKind::Entry, U"A.ZIP", U"", U"", U"{THP}'s door"},
        LenientCase{"BracesWithBlanksOnly", Normal, false, U"A.ZIP        {  } test",
                    LineKind::Entry, U"A.ZIP", U"", U"", U"{  } test"},
        LenientCase{"BracesNotClosedByABracket", Normal, false, U"A.ZIP        {3] test",
                    LineKind::Entry, U"A.ZIP", U"", U"", U"{3] test"},
        LenientCase{"BracketsThatAreNoCounter", Normal, false, U"A.ZIP        [beta] test",
                    LineKind::Entry, U"A.ZIP", U"", U"", U"[beta] test"},
        LenientCase{"CounterLaterIsDescription", Normal, false, U"A.ZIP        Top [1] of 3",
                    LineKind::Entry, U"A.ZIP", U"", U"", U"Top [1] of 3"},
        // Entries of Extended and FILES.LST lists.
        LenientCase{"ExtendedInColumns", Extended, false,
                    U"GAME1.ZIP      123456 01-Sep-97  A game", LineKind::Entry, U"GAME1.ZIP",
                    U" 123456", U"01-Sep-97", U"A game"},
        LenientCase{"FilesLstInColumns", FilesLst, false,
                    U"1LINE14B.ZIP     55475  03-27-92  One Liners", LineKind::Entry,
                    U"1LINE14B.ZIP", U"  55475", U" 03-27-92", U"One Liners"},
        LenientCase{"ExtendedLongNameAsWords", Extended, false,
                    U"AmigaFax1_42.lha  502K 1996-10-01 Fax package", LineKind::Entry,
                    U"AmigaFax1_42.lha", U"502K", U"1996-10-01", U"Fax package"},
        LenientCase{"FilesLstOutOfItsColumnsAsWords", FilesLst, false,
                    U"GAME1.ZIP 123456 01-Sep-97 A game", LineKind::Entry, U"GAME1.ZIP", U"123456",
                    U"01-Sep-97", U"A game"},
        LenientCase{"ExtendedBracesCounterBeforeTheSize", Extended, false,
                    U"LONGERNAME1.ZIP {  4} 123456 01-Sep-97 A game", LineKind::Entry,
                    U"LONGERNAME1.ZIP", U"123456", U"01-Sep-97", U"A game"},
        LenientCase{"ExtendedBracesCounterInTheColumns", Extended, false,
                    U"GAME1.ZIP      123456 01-Sep-97  {  0} A game", LineKind::Entry, U"GAME1.ZIP",
                    U" 123456", U"01-Sep-97", U"A game"},
        LenientCase{"ExtendedCounterBeforeTheSize", Extended, false,
                    U"GAME1.ZIP [7] 123456 01-Sep-97 A game", LineKind::Entry, U"GAME1.ZIP",
                    U"123456", U"01-Sep-97", U"A game"},
        LenientCase{"ExtendedGroupedSize", Extended, false, U"CAFE.ZIP 1,457,664 03-11-96 Menu",
                    LineKind::Entry, U"CAFE.ZIP", U"1,457,664", U"03-11-96", U"Menu"},
        LenientCase{"ExtendedNameWithABlankIsNoSize", Extended, false,
                    U"PKZ 204G.EXE 202574 01-Feb-93 PKZIP", LineKind::Text,
                    U"PKZ 204G.EXE 202574 01-Feb-93 PKZIP"},
        LenientCase{"ExtendedWithoutADate", Extended, false, U"8n1.lha             27K Serial",
                    LineKind::Text, U"8n1.lha             27K Serial"},
        LenientCase{"ExtendedTitle", Extended, false, U"Windows  Clip Art  Files:   70",
                    LineKind::Text, U"Windows  Clip Art  Files:   70"},
        // Sizes and dates that the format's columns would cut: read as words.
        LenientCase{"ExtendedCounterBeforeAMonthNameDate", Extended, false,
                    U"GAMEFILE1.ZIP  12345  4 21-Sep-94  A game", LineKind::Entry, U"GAMEFILE1.ZIP",
                    U"12345", U"21-Sep-94", U"A game"},
        LenientCase{"ExtendedDayMonthYearWords", Extended, false,
                    U"TOOL.ZIP 12,345 9 Jun 88 A tool", LineKind::Entry, U"TOOL.ZIP", U"12,345",
                    U"9 Jun 88", U"A tool"},
        LenientCase{"ExtendedDateBeforeTheSize", Extended, false, U"TOOL.ZIP 21-Sep-94 1.2M A tool",
                    LineKind::Entry, U"TOOL.ZIP", U"1.2M", U"21-Sep-94", U"A tool"},
        LenientCase{"ExtendedNumberThatIsNoCounterStaysTheDate", Extended, false,
                    U"TOOL.ZIP 1234K 7 tools", LineKind::Entry, U"TOOL.ZIP", U"1234K", U"7",
                    U"tools"},
        // No format: the whole line is the description, as in the exact reading.
        LenientCase{"NoFormat", std::nullopt, false, U"GAME.ZIP a game", LineKind::Entry,
                    U"GAME.ZIP", U"", U"", U"GAME.ZIP a game"}),
    test::CaseName());

// Lines read with the shape their list's entries share.
struct ShapedCase {
    const char* name;
    // What the entries of the list have in common. An empty ListShape{} asks for nothing, and then
    // even Welcome passes as a name.
    ListShape shape;
    std::optional<ListFormat> format;
    std::u32string line;
    // True when the line is still read as an entry but does not fit the shape; its first word is
    // then expected as the name.
    bool offShape;
    std::u32string entryName;
    std::u32string size = U"";
    std::u32string description = U"";
};

class ShapedLines : public testing::TestWithParam<ShapedCase> {};

TEST_P(ShapedLines, TakeWhatFitsTheListsShape) {
    const ShapedCase& c = GetParam();
    // The argument for an earlier entry is true, but none of these lines starts with a blank, so
    // none continues it and each must come out as an entry.
    const LenientLine<char32_t> read = readLenientLine<char32_t>(c.line, c.format, true, c.shape);
    ASSERT_EQ(read.kind, LineKind::Entry);
    EXPECT_EQ(read.entry.offShape, c.offShape);
    EXPECT_EQ(str(read.entry.name), c.entryName);
    // For a line off the shape only the flag and the name are fixed, not the size and description.
    if (!c.offShape) {
        EXPECT_EQ(str(read.entry.sizeField), c.size);
        EXPECT_EQ(str(read.entry.description), c.description);
    }
    // The lines of this table are all ASCII, so they are narrowed without the check that
    // LenientLines makes.
    const std::string bytes(c.line.begin(), c.line.end());
    const LenientLine<char> narrow = readLenientLine<char>(bytes, c.format, true, c.shape);
    EXPECT_EQ(narrow.entry.offShape, read.entry.offShape);
    EXPECT_EQ(narrow.entry.name.size(), read.entry.name.size());
    EXPECT_EQ(narrow.entry.description.size(), read.entry.description.size());
}

// Names carry extensions. A word with a trailing dot, a numbered menu line or a bare title is then
// off shape, while DISK.001 passes and so does a quoted name without an extension.
constexpr ListShape Extensions{true, false};
// Lines written as "name: size: text". A colon right after the name, stuck to it or behind blanks,
// is dropped. In a Normal list the size then stays in the description, in an Extended one it
// becomes the size field.
constexpr ListShape Colons{false, true};
// Names without extensions, plain, their text in column 15 or tabbed to column 17.
constexpr ListShape MacColumn{
    .layout = {.textAfterName = true, .plainName = true, .textColumn = 15}};
// Tab stops are eight columns apart: Disk with two tabs and SoundMixer2 with one both fill 16
// columns, so either text starts in column 17.
constexpr ListShape MacTabs{.layout = {.textAfterName = true, .plainName = true, .textColumn = 17}};
// Entries have a counter after the name; a line without one is off shape.
constexpr ListShape MacCounters{.layout = {.counter = true, .plainName = true}};

// textColumn counts from 1: SoundMixer2 and three blanks take 14 columns, so the text starts in
// 15. The description is still cut after 13 columns, which leaves one blank in front of Mixes.
// ZorblatTheGreatGame passes with a single blank because its 19 characters run past the column;
// Please has one blank too, but is short and off shape. DiskMender, with two blanks, passes
// although its text starts in column 13. Without the colon shape, the 13 characters of
// "LongMacName1:" fill the name columns and the colon stays in the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapedLines,
    testing::Values(
        ShapedCase{"ProseInColumnOne", Extensions, Normal, U"Welcome to the files site.", true,
                   U"Welcome"},
        ShapedCase{"ProseLinkLine", Extensions, Normal,
                   U"These files are in: ftp://ftp.example/pub", true, U"These"},
        ShapedCase{"NumberedMenuLine", Extensions, Normal, U"10:Utilities", true, U"10:Utilities"},
        ShapedCase{"DecorativeRule", Extensions, Normal, U"X-=-=-=-=-=-=-=-=-X", true,
                   U"X-=-=-=-=-=-=-=-=-X"},
        ShapedCase{"TitleWord", Extensions, Normal, U"UTILITIES", true, U"UTILITIES"},
        ShapedCase{"SentenceEndingInADot", Extensions, Normal, U"Enjoy.", true, U"Enjoy."},
        ShapedCase{"NameWithAnExtension", Extensions, Normal, U"TOOL1A.ZIP   Tools", false,
                   U"TOOL1A.ZIP", U"", U"Tools"},
        ShapedCase{"NumberedExtension", Extensions, Normal, U"DISK.001     Part one", false,
                   U"DISK.001", U"", U"Part one"},
        ShapedCase{"QuotedNameWithoutExtension", Extensions, Normal, U"\"qa\" QA pages", false,
                   U"qa", U"", U"QA pages"},
        ShapedCase{"NoShapeTakesEveryName", ListShape{}, Normal, U"Welcome to the site", false,
                   U"Welcome", U"", U"to the site"},
        // "name: size: text", the colon stuck to a name of twelve characters or not.
        ShapedCase{"ColonStuckToAFullName", Colons, Normal, U"LongMacName1: 1297k: Mac tool", false,
                   U"LongMacName1", U"", U"1297k: Mac tool"},
        ShapedCase{"ColonAfterBlanks", Colons, Normal, U"ShortName   :   12k: Mac tool", false,
                   U"ShortName", U"", U"12k: Mac tool"},
        ShapedCase{"ColonSizeCellOfExtended", Colons, Extended, U"LongMacName1: 1297k: Mac tool",
                   false, U"LongMacName1", U"1297k", U"Mac tool"},
        ShapedCase{"ColonShapeLeavesOtherLines", Colons, Normal, U"README.TXT   Read me: 1st",
                   false, U"README.TXT", U"", U"Read me: 1st"},
        ShapedCase{"ColonsWithoutTheShape", ListShape{}, Normal, U"LongMacName1: 1297k: Mac tool",
                   false, U"LongMacName1:", U"", U" 1297k: Mac tool"},
        // The layout of a list whose names have no extension.
        ShapedCase{"PaddedToTheColumn", MacColumn, Normal, U"SoundMixer2   Mixes tracks", false,
                   U"SoundMixer2", U"", U" Mixes tracks"},
        ShapedCase{"NamePastTheColumn", MacColumn, Normal, U"ZorblatTheGreatGame A game", false,
                   U"ZorblatTheGreatGame", U"", U"A game"},
        ShapedCase{"PaddedToAnotherColumn", MacColumn, Normal, U"DiskMender  Mends disks", false,
                   U"DiskMender", U"", U"Mends disks"},
        ShapedCase{"ProseOffTheColumn", MacColumn, Normal, U"Please upload your files", true,
                   U"Please"},
        ShapedCase{"NameAloneWhereEntriesHaveText", MacColumn, Normal, U"Utilities", true,
                   U"Utilities"},
        ShapedCase{"MenuLineIsNoPlainName", MacColumn, Normal, U"10:Utilities", true,
                   U"10:Utilities"},
        ShapedCase{"WordEndingInAComma", MacColumn, Normal, U"Tools,        games", true,
                   U"Tools,"},
        ShapedCase{"RuleIsNoPlainName", MacColumn, Normal, U"X-=-=-=-=-=-=-=-X", true,
                   U"X-=-=-=-=-=-=-=-X"},
        ShapedCase{"TabsToTheColumn", MacTabs, Normal, U"Disk\t\tMends disks", false, U"Disk", U"",
                   U"Mends disks"},
        ShapedCase{"LongNameTabbedToTheColumn", MacTabs, Normal, U"SoundMixer2\tMixes", false,
                   U"SoundMixer2", U"", U"Mixes"},
        ShapedCase{"CounterShared", MacCounters, Normal, U"QuillPad {  0} A notepad", false,
                   U"QuillPad", U"", U"A notepad"},
        ShapedCase{"NoCounterWhereEntriesHaveOne", MacCounters, Normal, U"Welcome to the files",
                   true, U"Welcome"}),
    test::CaseName());

// The shape is what most entries of the start of the list share.
TEST(ListShapeTally, TellsTheShapeMostEntriesShare) {
    // Builds entry traits with only the two flags under test; the rest keep their default values.
    auto traits = [](bool withExtension, bool colonForm) {
        EntryTraits t;
        t.withExtension = withExtension;
        t.colonForm = colonForm;
        return t;
    };
    ListShapeTally few;
    for (int i = 0; i < 3; ++i) {
        few.add(traits(true, true));
    }
    EXPECT_FALSE(few.shape().namesHaveExtensions) << "three entries tell no shape";

    // 32 lines of prose above 70 names with extensions.
    ListShapeTally welcome;
    for (int i = 0; i < 32; ++i) {
        welcome.add(traits(false, false));
    }
    // 70 of 102 entries then have an extension, about 69 percent, which is enough although the
    // prose comes first.
    for (int i = 0; i < 70; ++i) {
        welcome.add(traits(true, false));
    }
    EXPECT_TRUE(welcome.shape().namesHaveExtensions);
    EXPECT_FALSE(welcome.shape().colonAfterName);

    // An Amiga list where most names have none.
    ListShapeTally amiga;
    for (int i = 0; i < 10; ++i) {
        // Five of ten names get an extension and six of ten a colon: half is not enough to set a
        // flag, six tenths are.
        amiga.add(traits(i < 5, i < 6));
    }
    EXPECT_FALSE(amiga.shape().namesHaveExtensions);
    EXPECT_TRUE(amiga.shape().colonAfterName);
}

// The layout learned from the lines of a list whose names have no extension.
struct LayoutCase {
    const char* name;
    std::vector<std::u32string> lines;
    // The layout expected; {} means that nothing was learned.
    EntryLayout layout;
};

class LearnedLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(LearnedLayout, IsWhatNearlyEveryEntryShares) {
    ListShapeTally tally;
    for (const std::u32string& line : GetParam().lines) {
        // LearningShape stands in for the shape of the list, which is not known before its lines
        // are tallied. What counts here are the traits of the read, not its fields.
        const LenientLine<char32_t> read =
            readLenientLine<char32_t>(line, Normal, true, LearningShape);
        // Lines of other kinds are no entries and would shift the shares the tally works with.
        if (read.kind == LineKind::Entry) {
            tally.add(read.entry.traits);
        }
    }
    // The layout matters for lists whose names have no extension, so a case that learned
    // extensions would test something else.
    EXPECT_FALSE(tally.shape().namesHaveExtensions);
    EXPECT_EQ(tally.shape().layout, GetParam().layout);
}

// In PaddedNames four of six lines have their text in column 15: SoundMixer2 takes 11 characters
// and three blanks, Disk four and ten. ZorblatTheGreatGame is too long for that column, and the
// one line of prose is outvoted. In SizesFirst a size follows four of the names after one blank,
// so the lines share no column and textColumn keeps its default, while detailFirst is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, LearnedLayout,
    testing::Values(
        LayoutCase{"PaddedNames",
                   {U"Welcome to the files", U"SoundMixer2   Mixes", U"QuillPadPro   Notes",
                    U"ZorblatTheGreatGame  A game", U"Disk          Mends", U"Clock         Tells"},
                   {.textAfterName = true, .plainName = true, .textColumn = 15}},
        // Short words fit a narrow column only by running past it: no name is padded.
        LayoutCase{"ProseOfShortWords",
                   {U"Version 1.02 Beta. A great", U"em' type door game", U"and Options! Multi",
                    U"ok so it goes on"},
                   {}},
        // The box's side is no name, though every line has its text in one column.
        LayoutCase{"TextInABox",
                   {U"\u2551   Guide your cab", U"\u2551   through the", U"\u2551   highways of",
                    U"\u2551   the future"},
                   {}},
        LayoutCase{"SizesFirst",
                   {U"SoundMixer2 1297k Mixes", U"QuillPad 12k Notes", U"Zorblat 3,000 A game",
                    U"Clock 9k Tells", U"Welcome to the files"},
                   {.textAfterName = true, .detailFirst = true, .plainName = true}}),
    test::CaseName());

}  // namespace
}  // namespace kolvane
