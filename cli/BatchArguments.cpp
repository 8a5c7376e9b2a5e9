/*
 * Turns the words of the command line into a ParsedArguments: either filled-in options or the
 * first error met. parse splits each word into a flag name and an optional value, looks the name
 * up in Flags, and hands it to applySwitch or, after the check for repeats, to applyValue. The
 * area flags end up in areaCommand, which lets only one of them stand. Conflicts that depend on
 * the whole line, such as a page option beside --check, are judged after the loop. All methods of
 * Parser share result_, and a non-empty error in it ends the loop.
 */
#include "cli/BatchArguments.h"

#include <charconv>
#include <string_view>

#include "core/text/TextCodec.h"

namespace kolvane {

// A const variable at namespace scope has internal linkage unless an earlier declaration says
// extern, so this definition and the next rely on the included header for being visible elsewhere.
const char* const BatchUsage =
    "usage: kolvane-gen [--app-folder DIR] [--color NAME | --picture PATH] [--logo PATH]\n"
    "                   [--no-email] [--no-index] [--no-separators] [--decimal-mark C] "
    "[--preview]\n"
    "                   [--totals] [--new-files DAYS] [--feed] [--search] [--no-wait]\n"
    "                   [--jobs N] [--full]\n"
    "       kolvane-gen --check [--app-folder DIR]\n"
    "       kolvane-gen --add-area NAME LIST LAYOUT VPATH [--app-folder DIR]\n"
    "       kolvane-gen --remove-area N | --list-areas [--app-folder DIR]\n";

// Opens with the same synopsis as BatchUsage, written out again, so a new flag has to be added to
// both texts as well as to Flags.
const char* const BatchHelp =
    "usage: kolvane-gen [--app-folder DIR] [--color NAME | --picture PATH] [--logo PATH]\n"
    "                   [--no-email] [--no-index] [--no-separators] [--decimal-mark C] "
    "[--preview]\n"
    "                   [--totals] [--new-files DAYS] [--feed] [--search] [--no-wait]\n"
    "                   [--jobs N] [--full]\n"
    "       kolvane-gen --check [--app-folder DIR]\n"
    "       kolvane-gen --add-area NAME LIST LAYOUT VPATH [--app-folder DIR]\n"
    "       kolvane-gen --remove-area N | --list-areas [--app-folder DIR]\n"
    "\n"
    "Writes the page of every file area in gacfg.dat, and the index page, into the web\n"
    "root named in pcfg.dat.\n"
    "\n"
    "  --app-folder DIR   the folder of pcfg.dat and gacfg.dat (default: the program's "
    "folder)\n"
    "  --color NAME       background colour: black, blue, green, cyan, red, magenta,\n"
    "                     yellow, white or gray (the default)\n"
    "  --picture PATH     background picture, as the web server offers it\n"
    "  --logo PATH        logo picture at the top of the pages instead of the site name\n"
    "  --no-email         no mail link to the webmaster\n"
    "  --no-index         no index page and no links back to it\n"
    "  --no-separators    no rule between files whose names differ in their first five\n"
    "                     characters\n"
    "  --decimal-mark C   the decimal mark of the download times (default: LC_NUMERIC)\n"
    "  --preview          open the index page in the web browser when done\n"
    "  --totals           files, bytes and newest date of each area on the index page\n"
    "                     and under each area's heading, the board's at the foot\n"
    "  --new-files DAYS   newfiles.html: the entries dated within DAYS days of the run\n"
    "  --feed             files.json of every entry; with --new-files also the Atom\n"
    "                     feed newfiles.atom\n"
    "  --search           a search field on the index page over the entries of all areas\n"
    "  --no-wait          while another run writes into the web root, exit at once\n"
    "                     (status 1) instead of waiting for it\n"
    "  --check            write no page: read every area's list as lists.ini says and\n"
    "                     print what the pages would get wrong, LIST:LINE: kind: text\n"
    "  --jobs N           write N area pages at a time (default: one per core); the\n"
    "                     pages are the same for every N\n"
    "  --full             build every page, as into an empty web root; without it a page\n"
    "                     whose inputs and file are as the last run left them (the\n"
    "                     record runrec.dat in the app folder) is left as it is\n"
    "  --add-area NAME LIST LAYOUT VPATH\n"
    "                     add an area to gacfg.dat as the Area Configuration window\n"
    "                     does; LAYOUT is N, E, L or guess (the layout the check\n"
    "                     finds the list keeps to best)\n"
    "  --remove-area N    remove area N; the areas after it move up one number\n"
    "  --list-areas       print every area of gacfg.dat, one a line\n"
    "  --version          print the program's version and exit\n"
    "  --help, -h         print this text and exit\n"
    "\n"
    "Exit status: 0 every page written; 1 a page could not be written, or --no-wait and\n"
    "another run holds the web root; 2 a usage error, the program is not set up (no\n"
    "pcfg.dat, or no web root), the web root is the root of the file system or is\n"
    "missing with its parent, or lists.ini has an error. With --check: 0 no findings;\n"
    "1 findings; 2 a usage error, the program is not set up, or a lists.ini it cannot\n"
    "read. 3, in place of 0 or 1: stdout or stderr could not be written (a closed pipe,\n"
    "a full disk); the run still went on to its end. The area commands: 0 done; 1 the\n"
    "app folder is in use by the desktop program or a run, or gacfg.dat could not be\n"
    "saved; 2 a usage error or no such area.\n";

namespace {

// Help has to stay the last enumerator: seen_ in Parser takes its size from it and is indexed by
// these values.
enum class Flag {
    AppFolder,
    Color,
    Picture,
    Logo,
    DecimalMark,
    NoEmail,
    NoIndex,
    NoSeparators,
    Preview,
    Totals,
    NewFiles,
    Feed,
    Search,
    NoWait,
    Jobs,
    Full,
    Check,
    AddArea,
    RemoveArea,
    ListAreas,
    Version,
    Help
};

// takesValue says whether parse must find exactly one value for the flag, and whether apply sends
// it to applyValue or applySwitch.
struct FlagName {
    std::string_view name;
    Flag flag;
    bool takesValue;
};

// --add-area is marked as taking no value because parse collects its four words itself before
// takesValue is looked at. --help and -h share one Flag, so they behave alike.
constexpr FlagName Flags[] = {
    {"--app-folder", Flag::AppFolder, true},
    {"--color", Flag::Color, true},
    {"--picture", Flag::Picture, true},
    {"--logo", Flag::Logo, true},
    {"--decimal-mark", Flag::DecimalMark, true},
    {"--no-email", Flag::NoEmail, false},
    {"--no-index", Flag::NoIndex, false},
    {"--no-separators", Flag::NoSeparators, false},
    {"--preview", Flag::Preview, false},
    {"--totals", Flag::Totals, false},
    {"--new-files", Flag::NewFiles, true},
    {"--feed", Flag::Feed, false},
    {"--search", Flag::Search, false},
    {"--no-wait", Flag::NoWait, false},
    {"--jobs", Flag::Jobs, true},
    {"--full", Flag::Full, false},
    {"--check", Flag::Check, false},
    {"--add-area", Flag::AddArea, false},
    {"--remove-area", Flag::RemoveArea, true},
    {"--list-areas", Flag::ListAreas, false},
    {"--version", Flag::Version, false},
    {"--help", Flag::Help, false},
    {"-h", Flag::Help, false},
};

// The match is exact, with no abbreviations or case folding. The pointer leads into the constant
// table and stays valid for the whole run; an unknown name gives null.
const FlagName* findFlag(std::string_view name) {
    for (const FlagName& f : Flags) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// Counts code points, not bytes: U+066B takes two bytes in UTF-8 but decodes to one character and
// is accepted, while "ab" and an empty value are turned down. Validity is tested first, so only
// well-formed text is decoded.
std::optional<char32_t> singleCharacter(const std::string& value) {
    if (!isValidUtf8(value)) {
        return std::nullopt;
    }
    std::u32string decoded;
    decodeUtf8(value, decoded);
    // A control character would break the line it is written into.
    if (decoded.size() != 1 || decoded[0] < 0x20 || decoded[0] == 0x7F) {
        return std::nullopt;
    }
    return decoded[0];
}

std::optional<int> dayCount(const std::string& value) {
    // At most five digits and nothing else, so std::stoi below sees 99999 at the largest and can
    // neither overflow nor throw. Signs and blanks are refused here too; "007" passes and means 7.
    if (value.empty() || value.size() > 5 ||
        value.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int days = std::stoi(value);
    if (days > MaxNewFilesDays) {
        return std::nullopt;
    }
    return days;
}

// Far more threads than any machine has cores would only cost memory.
constexpr int MostJobs = 1024;

std::optional<int> jobCount(const std::string& value) {
    int count = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, count);
    // The whole value must be consumed: "8x" parses as 8 but stops before the end and is refused.
    // from_chars accepts a minus sign, so "-2" is caught by the lower bound, and it reports a
    // number too large for int through `error`.
    if (value.empty() || error != std::errc() || stop != end || count < 1 || count > MostJobs) {
        return std::nullopt;
    }
    return count;
}

// Good for one command line only, since result_, pageFlag_ and seen_ are never reset and parse
// moves result_ out at the end.
class Parser {
public:
    ParsedArguments parse(const std::vector<std::string>& words) {
        // An error set anywhere below ends the loop, so the first mistake on the line is the one
        // reported.
        for (size_t i = 0; i < words.size() && result_.ok(); ++i) {
            std::string_view word = words[i];
            std::optional<std::string> value;
            std::string_view name = word;
            // Only words with two dashes are split, at the first "=": "--logo=a=b" gives the name
            // "--logo" and the value "a=b". An empty value, as in "--logo=", still counts as given
            // and does not pull in the next word.
            if (size_t equals = word.find('='); word.starts_with("--") && equals != word.npos) {
                name = word.substr(0, equals);
                value = std::string(word.substr(equals + 1));
            }
            const FlagName* flag = findFlag(name);
            if (flag == nullptr) {
                // A mistyped option is named without its value, "--colour=red" as "--colour"; a
                // word without a leading dash is quoted whole.
                fail(word.starts_with("-") ? "unknown option " + std::string(name)
                                           : "unexpected argument " + std::string(word));
                break;
            }
            if (flag->flag == Flag::AddArea) {
                // Four words must follow position i: with the flag at 0 the line needs at least
                // five words, and four give 0 + 4 >= 4 and fail. The "=" form is refused because
                // it could carry only one value.
                if (value || i + AddAreaWords >= words.size()) {
                    fail("option --add-area takes four words: NAME LIST LAYOUT VPATH");
                    break;
                }
                // Iterators do not convert to strings, so these braces pick the vector's range
                // constructor and copy the four words after the flag. They are taken as they
                // stand, even if one looks like an option.
                areaCommand(*flag, {words.begin() + static_cast<long>(i) + 1,
                                    words.begin() + static_cast<long>(i) + 1 + AddAreaWords});
                // Skips the four words, and the loop's own step passes the flag: from 0 to 4, then
                // on to 5.
                i += AddAreaWords;
                continue;
            }
            if (!flag->takesValue && value) {
                fail("option " + std::string(name) + " takes no value");
                break;
            }
            if (flag->takesValue && !value) {
                // On the last word there is nothing left to take. Otherwise the next word becomes
                // the value, whatever it begins with, and the increment keeps it from being read
                // as a flag.
                if (i + 1 == words.size()) {
                    fail("option " + std::string(name) + " needs a value");
                    break;
                }
                value = words[++i];
            }
            apply(*flag, value.value_or(std::string()));
            // Remembers the first flag that matters only to a run writing pages, for the conflict
            // messages below. --app-folder applies to every mode, and --help and --version
            // conflict with nothing, so they are left out. --add-area never gets this far. A new
            // flag counts as a page flag unless it is excluded here.
            if (flag->flag != Flag::AppFolder && flag->flag != Flag::Check &&
                flag->flag != Flag::Help && flag->flag != Flag::Version &&
                flag->flag != Flag::RemoveArea && flag->flag != Flag::ListAreas &&
                pageFlag_.empty()) {
                pageFlag_ = flag->name;
            }
        }
        const std::optional<AreaCommand>& area = result_.arguments.areaCommand;
        // Tested only after the loop, so the order of the flags makes no difference: "--totals
        // --list-areas" and "--list-areas --totals" give the same message. When --check and a page
        // flag are both present, --check is the one named.
        if (result_.ok() && area && (result_.arguments.check || !pageFlag_.empty())) {
            fail("option " + area->option + " writes no page, so " +
                 (result_.arguments.check ? std::string("--check") : std::string(pageFlag_)) +
                 " has no meaning with it");
        }
        // An area command beside --check has already failed above, so this concerns --check with
        // page flags alone.
        if (result_.ok() && result_.arguments.check && !pageFlag_.empty()) {
            fail("option --check writes no page, so " + std::string(pageFlag_) +
                 " has no meaning with it");
        }
        return std::move(result_);
    }

private:
    static constexpr size_t AddAreaWords = 4;

    void fail(std::string error) { result_.error = std::move(error); }

    // The first area flag is kept and a second one fails, even the same flag again, as with
    // --list-areas twice. The flag's name is stored as a string for use in later messages.
    void areaCommand(const FlagName& flag, std::vector<std::string> words) {
        std::optional<AreaCommand>& command = result_.arguments.areaCommand;
        if (command) {
            fail("options " + command->option + " and " + std::string(flag.name) +
                 " exclude each other");
            return;
        }
        AreaCommand::Kind kind = AreaCommand::Kind::List;
        if (flag.flag == Flag::AddArea) {
            kind = AreaCommand::Kind::Add;
        } else if (flag.flag == Flag::RemoveArea) {
            kind = AreaCommand::Kind::Remove;
        }
        command = AreaCommand{kind, std::string(flag.name), std::move(words)};
    }

    // A value flag given twice most likely means a mistake in the calling script.
    bool firstTime(Flag flag, std::string_view name) {
        // Marked before the value is examined, which applyBackground depends on. Switches do not
        // come through here, so repeating --totals is harmless.
        if (seen_[static_cast<int>(flag)]) {
            fail("option " + std::string(name) + " given twice");
            return false;
        }
        seen_[static_cast<int>(flag)] = true;
        return true;
    }

    void applyBackground(Flag flag, const std::string& value) {
        PageOptions& o = result_.arguments.pageOptions;
        // firstTime has already marked the current flag, so both marks are set exactly when the
        // second of the two arrives, in either order. After "--color red", the word "--picture"
        // finds Color seen and fails before the background is changed.
        if (seen_[static_cast<int>(Flag::Color)] && seen_[static_cast<int>(Flag::Picture)]) {
            fail("options --color and --picture exclude each other");
            return;
        }
        if (flag == Flag::Picture) {
            o.backgroundKind = BackgroundKind::Picture;
            o.backgroundPicture = value;
            return;
        }
        if (std::optional<PageColor> color = pageColorFromName(value)) {
            o.backgroundKind = BackgroundKind::Color;
            o.backgroundColor = *color;
            return;
        }
        // The names listed here repeat those in BatchHelp; a change to the accepted colours
        // touches both texts.
        fail("unknown colour \"" + value +
             "\" (black, blue, green, cyan, red, magenta, yellow, white, gray)");
    }

    void apply(const FlagName& flag, const std::string& value) {
        if (!flag.takesValue) {
            applySwitch(flag.flag);
        } else if (firstTime(flag.flag, flag.name)) {
            applyValue(flag.flag, value);
        }
    }

    void applyValue(Flag flag, const std::string& value) {
        BatchArguments& a = result_.arguments;
        switch (flag) {
            case Flag::AppFolder:
                if (value.empty()) {
                    fail("option --app-folder needs a folder");
                    return;
                }
                a.appFolder = std::filesystem::path(value);
                return;
            case Flag::Color:
            case Flag::Picture:
                applyBackground(flag, value);
                return;
            case Flag::Logo:
                a.pageOptions.logoOn = true;
                a.pageOptions.logoPath = value;
                return;
            case Flag::DecimalMark:
                // A refused value leaves the optional empty, and that is the test for the error.
                // --jobs and --new-files work the same way.
                a.decimalMark = singleCharacter(value);
                if (!a.decimalMark) {
                    fail("option --decimal-mark takes one character, not \"" + value + "\"");
                }
                return;
            case Flag::Jobs:
                a.jobs = jobCount(value);
                if (!a.jobs) {
                    fail("option --jobs takes a whole number from 1 to " +
                         std::to_string(MostJobs) + ", not \"" + value + "\"");
                }
                return;
            case Flag::RemoveArea:
                // The literal must match a row of Flags, because the result is dereferenced
                // without a test for null. The number stays text here and is interpreted only when
                // the command runs.
                areaCommand(*findFlag("--remove-area"), {value});
                return;
            case Flag::NewFiles:
                a.extras.newFilesDays = dayCount(value);
                if (!a.extras.newFilesDays) {
                    fail("option --new-files takes a number of days from 0 to " +
                         std::to_string(MaxNewFilesDays) + ", not \"" + value + "\"");
                }
                return;
            // Reached only by a flag marked takesValue in the table but given no case above; it
            // would be accepted without effect.
            default:
                return;
        }
    }

    // The settings named "no" clear a field that is otherwise on, and the others set one, so
    // giving a switch again leaves the same state. --list-areas is the exception, since
    // areaCommand refuses a second area flag.
    void applySwitch(Flag flag) {
        BatchArguments& a = result_.arguments;
        switch (flag) {
            case Flag::NoEmail:
                a.pageOptions.emailLink = false;
                return;
            case Flag::NoIndex:
                a.pageOptions.createIndex = false;
                return;
            case Flag::NoSeparators:
                a.pageOptions.separateArchives = false;
                return;
            case Flag::Preview:
                a.preview = true;
                return;
            case Flag::Totals:
                a.extras.totals = true;
                return;
            case Flag::Feed:
                a.extras.feed = true;
                return;
            case Flag::Search:
                a.extras.search = true;
                return;
            case Flag::Full:
                a.full = true;
                return;
            case Flag::NoWait:
                a.waitForOtherRun = false;
                return;
            case Flag::Check:
                a.check = true;
                return;
            case Flag::ListAreas:
                areaCommand(*findFlag("--list-areas"), {});
                return;
            case Flag::Version:
                a.version = true;
                return;
            case Flag::Help:
                a.help = true;
                return;
            default:
                return;
        }
    }

    ParsedArguments result_;
    // A view of the name in the constant Flags table, not of the caller's words. Empty means that
    // no such flag has been given.
    std::string_view pageFlag_;  // the first flag that sets something of the pages
    // One mark per Flag value, set only for flags that take a value.
    bool seen_[static_cast<int>(Flag::Help) + 1] = {};
};

}  // namespace

ParsedArguments parseBatchArguments(const std::vector<std::string>& words) {
    // A fresh Parser for each call, so nothing carries over from one command line to the next.
    return Parser().parse(words);
}

}  // namespace kolvane
