/*
 * Runs command line words through parseBatchArguments and checks the outcome against two tables,
 * one of words it takes and one of words it refuses. A taken case starts from default
 * BatchArguments, changes what its words should change and compares the two; a refused case
 * compares the error text alone. The words go straight to the parser, so a path such as /srv/bbs
 * is only text and need not exist. The limits of a number stand in both tables: the last value
 * taken in one, the first refused in the other.
 */
#include "cli/BatchArguments.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;

// A case states only how its result differs from the defaults, so a new option with a default
// needs no change in the cases already here.
struct AcceptedCase {
    const char* name;
    std::vector<std::string> words;
    std::function<void(BatchArguments&)> expect;  // turns the defaults into the result
};

class AcceptedArguments : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedArguments, GiveTheirOptions) {
    const AcceptedCase& c = GetParam();
    ParsedArguments parsed = parseBatchArguments(c.words);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // NoFlags changes nothing in these defaults, so it pins that no words at all give the same as
    // a default-constructed BatchArguments. ColorGray changes nothing either: gray is the colour
    // the options have without --color, and naming it has to give the same result.
    BatchArguments expected;
    c.expect(expected);
    const BatchArguments& got = parsed.arguments;
    // Compared as a whole, so a flag that also moves a page option its case does not name fails.
    // In ValueThatLooksLikeAFlag this shows that --no-index, taken as the folder, did not turn off
    // the index as well.
    EXPECT_EQ(got.pageOptions, expected.pageOptions);
    EXPECT_EQ(got.appFolder, expected.appFolder);
    // One character, not one byte: DecimalMarkBeyondAscii gives the bytes D9 AB, whose payload
    // bits 0x19 and 0x2B make (0x19 << 6) + 0x2B = 0x66B, the U+066B expected.
    EXPECT_EQ(got.decimalMark, expected.decimalMark);
    EXPECT_EQ(got.jobs, expected.jobs);
    EXPECT_EQ(got.preview, expected.preview);
    EXPECT_EQ(got.help, expected.help);
    EXPECT_EQ(got.version, expected.version);
    EXPECT_EQ(got.extras, expected.extras);
}

// A value comes as the next word or after an equals sign, and both forms are tried. A switch may
// be repeated, as SwitchGivenTwice shows, since the second changes nothing; --color, --new-files
// and --jobs are refused when given twice, as their two values could differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedArguments,
    testing::Values(
        AcceptedCase{"NoFlags", {}, [](BatchArguments&) {}},
        AcceptedCase{"ColorAnyCase",
                     {"--color", "bLuE"},
                     [](BatchArguments& a) { a.pageOptions.backgroundColor = PageColor::Blue; }},
        AcceptedCase{"ColorAfterEquals",
                     {"--color=white"},
                     [](BatchArguments& a) { a.pageOptions.backgroundColor = PageColor::White; }},
        AcceptedCase{"ColorGray", {"--color", "GRAY"}, [](BatchArguments&) {}},
        AcceptedCase{"Picture",
                     {"--picture", "/img/bg.gif"},
                     [](BatchArguments& a) {
                         // The kind has to change along with the path; the colour cases set the
                         // colour alone and expect the kind to stay at its default.
                         a.pageOptions.backgroundKind = BackgroundKind::Picture;
                         a.pageOptions.backgroundPicture = "/img/bg.gif";
                     }},
        AcceptedCase{"EmptyLogoStillOn",
                     {"--logo", ""},
                     [](BatchArguments& a) { a.pageOptions.logoOn = true; }},
        AcceptedCase{"Logo",
                     {"--logo=/img/logo 1.gif"},
                     [](BatchArguments& a) {
                         // The switch and the path are separate: in EmptyLogoStillOn an empty
                         // value turns the logo on and leaves the path at its default, while here
                         // everything after the equals sign is the path, blank included.
                         a.pageOptions.logoOn = true;
                         a.pageOptions.logoPath = "/img/logo 1.gif";
                     }},
        AcceptedCase{"SwitchesOff",
                     {"--no-email", "--no-index", "--no-separators"},
                     [](BatchArguments& a) {
                         a.pageOptions.emailLink = false;
                         a.pageOptions.createIndex = false;
                         a.pageOptions.separateArchives = false;
                     }},
        AcceptedCase{"SwitchGivenTwice",
                     {"--no-email", "--no-email"},
                     [](BatchArguments& a) { a.pageOptions.emailLink = false; }},
        AcceptedCase{"AppFolderAndPreview",
                     {"--preview", "--app-folder", "/srv/bbs"},
                     [](BatchArguments& a) {
                         a.preview = true;
                         a.appFolder = "/srv/bbs";
                     }},
        // A value is the next word, whatever it looks like.
        AcceptedCase{"ValueThatLooksLikeAFlag",
                     {"--app-folder", "--no-index"},
                     [](BatchArguments& a) { a.appFolder = "--no-index"; }},
        AcceptedCase{"DecimalComma",
                     {"--decimal-mark", ","},
                     [](BatchArguments& a) { a.decimalMark = U','; }},
        AcceptedCase{"DecimalMarkBeyondAscii",
                     {"--decimal-mark", "\xD9\xAB"},
                     [](BatchArguments& a) { a.decimalMark = U'\u066B'; }},
        AcceptedCase{"AllExtras",
                     {"--totals", "--new-files", "14", "--feed", "--search"},
                     [](BatchArguments& a) {
                         // Filled by position, so the values depend on the order of SiteExtras'
                         // fields: the 14 has to land in newFilesDays, and a field put in before
                         // it would shift the ones behind.
                         a.extras = SiteExtras{true, 14, true, true};
                     }},
        AcceptedCase{"NewFilesOfToday",
                     {"--new-files=0"},
                     [](BatchArguments& a) { a.extras.newFilesDays = 0; }},
        AcceptedCase{"NewFilesLongest",
                     {"--new-files", "36600"},
                     [](BatchArguments& a) { a.extras.newFilesDays = 36600; }},
        AcceptedCase{"OneJob", {"--jobs", "1"}, [](BatchArguments& a) { a.jobs = 1; }},
        AcceptedCase{"MostJobs", {"--jobs=1024"}, [](BatchArguments& a) { a.jobs = 1024; }},
        AcceptedCase{"Full", {"--full"}, [](BatchArguments& a) { a.full = true; }},
        AcceptedCase{"Help", {"--help"}, [](BatchArguments& a) { a.help = true; }},
        AcceptedCase{"ShortHelp", {"-h"}, [](BatchArguments& a) { a.help = true; }},
        AcceptedCase{"Version", {"--version"}, [](BatchArguments& a) { a.version = true; }}),
    test::CaseName());

struct RefusedCase {
    const char* name;
    std::vector<std::string> words;
    const char* error;
};

class RefusedArguments : public testing::TestWithParam<RefusedCase> {};

// The whole text is compared, so a new wording, or another colour in the list of names, has to be
// entered in the cases too.
TEST_P(RefusedArguments, SayWhy) {
    const RefusedCase& c = GetParam();
    ParsedArguments parsed = parseBatchArguments(c.words);
    EXPECT_EQ(parsed.error, c.error);
}

// A missing value and an empty one differ: --app-folder as the last word needs a value, while
// --app-folder= has one that names no folder. An unknown flag is reported without its value,
// --bogus=1 as --bogus. --color and --picture give the same message in either order. 4x shows that
// digits with something behind them are no number. A line end is refused as a decimal mark though
// it is a single character, and the byte E9 because it opens a three-byte UTF-8 sequence whose
// other two bytes are not there.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArguments,
    testing::Values(
        RefusedCase{"UnknownFlag", {"--colour", "red"}, "unknown option --colour"},
        RefusedCase{"UnknownFlagWithValue", {"--bogus=1"}, "unknown option --bogus"},
        RefusedCase{"UnknownShortFlag", {"-x"}, "unknown option -x"},
        RefusedCase{"Word", {"site"}, "unexpected argument site"},
        RefusedCase{"UnknownColour",
                    {"--color", "purple"},
                    "unknown colour \"purple\" (black, blue, green, cyan, red, magenta, yellow, "
                    "white, gray)"},
        // The colour word of the pages is no colour name.
        RefusedCase{"ColourWord",
                    {"--color", "silver"},
                    "unknown colour \"silver\" (black, blue, green, cyan, red, magenta, yellow, "
                    "white, gray)"},
        RefusedCase{"MissingColour", {"--no-email", "--color"}, "option --color needs a value"},
        RefusedCase{"MissingAppFolder", {"--app-folder"}, "option --app-folder needs a value"},
        RefusedCase{"MissingLogo", {"--logo"}, "option --logo needs a value"},
        RefusedCase{"MissingPicture", {"--picture"}, "option --picture needs a value"},
        RefusedCase{
            "MissingDecimalMark", {"--decimal-mark"}, "option --decimal-mark needs a value"},
        RefusedCase{"EmptyAppFolder", {"--app-folder="}, "option --app-folder needs a folder"},
        RefusedCase{"ColorAndPicture",
                    {"--color", "red", "--picture", "bg.gif"},
                    "options --color and --picture exclude each other"},
        RefusedCase{"PictureAndColor",
                    {"--picture", "bg.gif", "--color", "red"},
                    "options --color and --picture exclude each other"},
        RefusedCase{
            "ColorTwice", {"--color", "red", "--color", "blue"}, "option --color given twice"},
        RefusedCase{"SwitchWithValue", {"--no-index=yes"}, "option --no-index takes no value"},
        RefusedCase{"VersionWithValue", {"--version=1"}, "option --version takes no value"},
        RefusedCase{"NewFilesMissingDays", {"--new-files"}, "option --new-files needs a value"},
        RefusedCase{"NewFilesNegative",
                    {"--new-files", "-1"},
                    "option --new-files takes a number of days from 0 to 36600, not \"-1\""},
        RefusedCase{"NewFilesTooMany",
                    {"--new-files", "36601"},
                    "option --new-files takes a number of days from 0 to 36600, not \"36601\""},
        RefusedCase{"NewFilesWord",
                    {"--new-files=week"},
                    "option --new-files takes a number of days from 0 to 36600, not \"week\""},
        RefusedCase{"NewFilesTwice",
                    {"--new-files", "1", "--new-files", "2"},
                    "option --new-files given twice"},
        RefusedCase{"TotalsWithValue", {"--totals=yes"}, "option --totals takes no value"},
        RefusedCase{"DecimalMarkTooLong",
                    {"--decimal-mark", ".,"},
                    "option --decimal-mark takes one character, not \".,\""},
        RefusedCase{"DecimalMarkEmpty",
                    {"--decimal-mark", ""},
                    "option --decimal-mark takes one character, not \"\""},
        RefusedCase{"DecimalMarkLineEnd",
                    {"--decimal-mark", "\n"},
                    "option --decimal-mark takes one character, not \"\n\""},
        RefusedCase{"NoJobs",
                    {"--jobs", "0"},
                    "option --jobs takes a whole number from 1 to 1024, not \"0\""},
        RefusedCase{"TooManyJobs",
                    {"--jobs", "1025"},
                    "option --jobs takes a whole number from 1 to 1024, not \"1025\""},
        RefusedCase{"JobsNotANumber",
                    {"--jobs", "4x"},
                    "option --jobs takes a whole number from 1 to 1024, not \"4x\""},
        RefusedCase{"NegativeJobs",
                    {"--jobs=-2"},
                    "option --jobs takes a whole number from 1 to 1024, not \"-2\""},
        RefusedCase{"JobsTwice", {"--jobs", "2", "--jobs", "3"}, "option --jobs given twice"},
        RefusedCase{"DecimalMarkNotUtf8",
                    {"--decimal-mark", "\xE9"},
                    "option --decimal-mark takes one character, not \"\xE9\""}),
    test::CaseName());

}  // namespace
}  // namespace kolvane
