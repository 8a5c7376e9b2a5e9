// Any bytes as the list of one area, read in the format, reading and run date the
// first bytes choose, through an area page with every extra of the site: files.json is
// strict UTF-8 JSON whose entries are the page's, numbered as its anchors, with its
// names and descriptions; searchindex.txt has a line of three fields per entry;
// newfiles.atom is well-formed XML with exactly the dated entries of the window; the
// totals are the entry count and the sum of the sizes.
#include <expat.h>
#include <jansson.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/site/AreaPage.h"
#include "core/site/PageFrame.h"
#include "core/site/SiteExtrasRun.h"
#include "core/site/SiteFileNames.h"
#include "core/site/SitePartsBuilder.h"
#include "core/text/LineSource.h"
#include "core/text/TextCodec.h"
#include "tests/fuzz/AreaPageCheck.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"

using namespace kolvane;
using namespace kolvane::fuzz;

namespace {

// What the first bytes choose; the rest is the list.
constexpr size_t ChoiceBytes = 4;

// The area page in memory.
class PageInMemory final : public WritableFile {
public:
    Status append(std::string_view bytes) override {
        text.append(bytes);
        return Status::ok();
    }
    Status commit() override { return Status::ok(); }

    std::string text;
};

// A file that cannot be opened is a failure of the run, not an empty text. It is read in binary,
// so line ends reach the checks as they were written.
std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    FUZZ_CHECK(in.good(), file.string() + " was not written");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks the bytes before it decodes them, so that a broken sequence is reported rather than
// compared in whatever form decoding gives it.
std::u32string decoded(std::string_view utf8) {
    FUZZ_CHECK(isValidUtf8(utf8), "a text of files.json is not UTF-8");
    std::u32string text;
    decodeUtf8(utf8, text);
    return text;
}

// Takes off U+0020 and no other white space. A text of blanks alone has no start and gives an
// empty one; "  ab " has its start at 2 and its last character at 3, which gives a length of 2.
std::u32string trimmed(const std::u32string& text) {
    const size_t start = text.find_first_not_of(U' ');
    if (start == std::u32string::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(U' ') - start + 1);
}

std::string shown(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

// One entry of files.json.
struct JsonEntry {
    long long number = 0;
    std::u32string name;
    // Empty where files.json has null, which keeps an unknown size apart from a size of 0.
    std::optional<double> size;
    std::optional<CalendarDate> date;
    std::string description;  // UTF-8
};

// Returns a borrowed reference that lives as long as the root object: callers must not release it,
// and must copy what they need before the root goes.
json_t* member(json_t* object, const char* key, int type) {
    json_t* value = json_object_get(object, key);
    FUZZ_CHECK(value != nullptr && (json_typeof(value) == type ||
                                    (type == JSON_REAL && json_typeof(value) == JSON_INTEGER)),
               std::string("files.json: member ") + key);
    return value;
}

std::string stringOf(json_t* value) {
    // The length is passed because the text may hold a NUL, at which a plain C string would end.
    return std::string(json_string_value(value), json_string_length(value));
}

std::vector<JsonEntry> readFilesJson(const std::string& text) {
    json_error_t error;
    json_t* root =
        json_loadb(text.data(), text.size(), JSON_REJECT_DUPLICATES | JSON_ALLOW_NUL, &error);
    FUZZ_CHECK(root != nullptr, std::string("files.json does not parse: ") + error.text + " at " +
                                    std::to_string(error.position));
    FUZZ_CHECK(json_is_object(root), "files.json is no object");
    json_t* areas = member(root, "areas", JSON_ARRAY);
    FUZZ_CHECK(json_array_size(areas) == 1, "files.json: one area");
    json_t* area = json_array_get(areas, 0);
    FUZZ_CHECK(json_integer_value(member(area, "number", JSON_INTEGER)) == 1, "area number");
    json_t* files = member(area, "files", JSON_ARRAY);
    std::vector<JsonEntry> entries;
    for (size_t k = 0; k < json_array_size(files); ++k) {
        json_t* file = json_array_get(files, k);
        JsonEntry entry;
        entry.number = json_integer_value(member(file, "entry", JSON_INTEGER));
        entry.name = decoded(stringOf(member(file, "name", JSON_STRING)));
        // The result is dropped: the link has to be there and be a string, but its text is not
        // compared.
        member(file, "link", JSON_STRING);
        json_t* size = json_object_get(file, "size");
        // A null pointer means the key is missing, which fails; a JSON null is a value of its own
        // and means that the size is unknown.
        FUZZ_CHECK(size != nullptr && (json_is_null(size) || json_is_number(size)), "size");
        if (json_is_number(size)) {
            entry.size = json_number_value(size);
        }
        json_t* date = json_object_get(file, "date");
        FUZZ_CHECK(date != nullptr && (json_is_null(date) || json_is_string(date)), "date");
        if (json_is_string(date)) {
            entry.date = readIsoDate(stringOf(date));
            FUZZ_CHECK(entry.date.has_value(), "date " + stringOf(date));
        }
        entry.description = stringOf(member(file, "description", JSON_STRING));
        // Called for its UTF-8 check alone. The entry keeps the UTF-8 text, because the cap on
        // descriptions is counted in bytes.
        decoded(entry.description);
        entries.push_back(std::move(entry));
    }
    // Frees the values reached through root as well; the entries hold copies by now. Failed checks
    // need no release, as they abort the process.
    json_decref(root);
    return entries;
}

// The description of files.json against the page's description line and the lines
// after it: its lines are that line and the first continuation lines, without their
// outer blanks; cut at DescriptionCap with the mark where they hold more.
void checkDescription(const JsonEntry& entry, const std::u32string& pageLine,
                      const std::vector<std::u32string>& after) {
    // The first expected line is the entry's own, so this list is never empty even when nothing
    // follows the entry.
    std::vector<std::u32string> expected{trimmed(pageLine)};
    for (const std::u32string& line : after) {
        expected.push_back(trimmed(line));
    }
    std::vector<std::u32string> lines;
    const std::u32string description = decoded(entry.description);
    size_t start = 0;
    for (size_t end; (end = description.find(U'\n', start)) != std::u32string::npos;
         start = end + 1) {
        lines.push_back(description.substr(start, end - start));
    }
    // The piece after the last line feed, or the whole text where there is none: an empty
    // description counts as one empty line.
    lines.push_back(description.substr(start));
    // Fewer lines than the page shows are accepted, since the lines after an entry need not all be
    // continuation lines; more lines are not. Those present must match from the first on.
    bool same = lines.size() <= expected.size();
    for (size_t k = 0; same && k < lines.size(); ++k) {
        same = lines[k] == expected[k];
    }
    if (same) {
        return;
    }
    std::string where = "description of entry " + std::to_string(entry.number) + ": \"" +
                        shown(description).substr(0, 300) + "\" for the page's lines";
    for (const std::u32string& line : expected) {
        where += "\n  \"" + shown(line).substr(0, 300) + "\"";
    }
    // Lines that do not match leave one explanation, a description that was cut, so from here on
    // the mark is required.
    FUZZ_CHECK(entry.description.ends_with(DescriptionCutMark), where);
    const std::string kept =
        entry.description.substr(0, entry.description.size() - DescriptionCutMark.size());
    std::string whole;
    for (size_t k = 0; k < expected.size(); ++k) {
        whole += (k == 0 ? "" : "\n") + shown(expected[k]);
    }
    // The cut has to be needed, meaning the full text exceeds the cap, and what is kept must be an
    // unchanged start of it. It may be shorter than the cap, since a cut exactly there could fall
    // inside a UTF-8 sequence. The mark itself does not count towards the cap.
    FUZZ_CHECK(
        whole.size() > DescriptionCap && kept.size() <= DescriptionCap && whole.starts_with(kept),
        "cut " + where);
}

// The entries of newfiles.atom, parsed strictly: the entry numbers of their links to
// the area page.
// Element names as the parser gives them, with their namespace.
constexpr std::string_view AtomEntry = "http://www.w3.org/2005/Atom entry";
constexpr std::string_view AtomLink = "http://www.w3.org/2005/Atom link";

// What the two handlers share during one parse, reached through the parser's user data. The depth
// counts open elements, the root being 1, so an entry directly in the feed is at 2.
struct FeedParse {
    std::vector<long long> numbers;
    int depth = 0;
    bool inEntry = false;
};

// Called at each start tag. It notes when an entry opens and, inside an entry, takes the number
// from the link whose rel is "related"; links of the feed itself are passed over.
void XMLCALL feedElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& feed = *static_cast<FeedParse*>(data);
    ++feed.depth;
    const std::string_view element(name);
    if (element == AtomEntry) {
        FUZZ_CHECK(feed.depth == 2, "entry not in the feed");
        feed.inEntry = true;
        return;
    }
    if (element != AtomLink || !feed.inEntry) {
        return;
    }
    std::string_view relation;
    std::string_view href;
    // Expat gives names and values by turns, ended by a null pointer, hence the step of two. Both
    // attributes are gathered before either is judged, as they may come in any order.
    for (size_t k = 0; attributes[k] != nullptr; k += 2) {
        if (std::string_view(attributes[k]) == "rel") {
            relation = attributes[k + 1];
        } else if (std::string_view(attributes[k]) == "href") {
            href = attributes[k + 1];
        }
    }
    if (relation != "related") {
        return;
    }
    const std::string_view page = "http://bbs.example/site/001.html#%20";
    FUZZ_CHECK(href.starts_with(page) && href.ends_with("%20"), "related link");
    // With the page part gone, a fragment for entry 12 is down to "12%20"; taking off the last
    // three characters leaves the number.
    href.remove_prefix(page.size());
    href.remove_suffix(3);
    feed.numbers.push_back(std::stoll(std::string(href)));
}

// Undoes feedElement at each end tag. One flag is enough for the entries, because an entry inside
// another would already have failed the depth check.
void XMLCALL feedElementEnd(void* data, const XML_Char* name) {
    auto& feed = *static_cast<FeedParse*>(data);
    --feed.depth;
    if (std::string_view(name) == AtomEntry) {
        feed.inEntry = false;
    }
}

std::vector<long long> readFeed(const std::string& text) {
    FeedParse feed;
    // The blank is what Expat puts between namespace and local name, so it has to stay the same as
    // the one in AtomEntry and AtomLink.
    XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
    XML_SetUserData(parser, &feed);
    XML_SetElementHandler(parser, feedElement, feedElementEnd);
    // The last argument marks this as the final piece, so a document that breaks off early is an
    // error too.
    const bool parsed =
        XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    // Put together before the parser is freed, since the error code and the line number are read
    // from it.
    const std::string error = parsed ? std::string()
                                     : std::string(XML_ErrorString(XML_GetErrorCode(parser))) +
                                           " at line " +
                                           std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    FUZZ_CHECK(parsed, "newfiles.atom is not well-formed: " + error);
    return feed.numbers;
}

void checkSearchIndex(const std::string& text, size_t entries) {
    // Checked first, because the loop below relies on it: every search for a line end then finds
    // one, and start reaches the size of the text exactly.
    FUZZ_CHECK(text.ends_with('\n'), "searchindex.txt ends in a line end");
    std::vector<std::string_view> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(std::string_view(text).substr(start, end - start));
    }
    // Two lines come before the entries, the head and the one area, so 3 entries need 5 lines.
    // This also keeps the indexes below in range.
    FUZZ_CHECK(lines.size() == 2 + entries, "searchindex.txt: " + std::to_string(lines.size()) +
                                                " lines for " + std::to_string(entries) +
                                                " entries");
    FUZZ_CHECK(lines[0] == "kolvane-search 1", "searchindex.txt head");
    FUZZ_CHECK(lines[1].starts_with("a\t001.html\t") && std::ranges::count(lines[1], '\t') == 2,
               "searchindex.txt area line");
    for (size_t k = 0; k < entries; ++k) {
        const std::string_view line = lines[2 + k];
        // Two TABs make exactly three fields. A TAB or line end from the list that got through
        // unchanged would break this count or the line count.
        FUZZ_CHECK(
            std::ranges::count(line, '\t') == 2 && line.starts_with(std::to_string(k + 1) + "\t"),
            "searchindex.txt line of entry " + std::to_string(k + 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < ChoiceBytes) {
        return 0;
    }
    const std::optional<ListFormat> formats[] = {std::nullopt, ListFormat::Normal,
                                                 ListFormat::Extended, ListFormat::FilesLst};
    // Bits 0 and 1 of the first byte choose the format, bit 2 the reading, bit 3 the letter case
    // and bits 4 to 6 the encoding; bit 7 has no effect. 0x15 gives Normal, Lenient, Lower and
    // encoding 1.
    const std::optional<ListFormat> format = formats[data[0] & 3];
    ListReading reading;
    reading.read = (data[0] & 4) != 0 ? ReadMode::Lenient : ReadMode::Exact;
    reading.letterCase = (data[0] & 8) != 0 ? LetterCase::Keep : LetterCase::Lower;
    reading.encoding = static_cast<ListEncoding>((data[0] >> 4) % 8);
    // 255 stands for the widest window, and any other byte is the number of days itself. With 0,
    // just the entries dated today are in it.
    const int days = data[1] == 255 ? MaxNewFilesDays : data[1];
    // From 1980, as far as the two-digit years of the lists reach.
    using namespace std::chrono;
    // Two bytes, high one first, count the days after 1 January 1980: 0 and 31 give 1 February
    // 1980. The remainder keeps the last possible day at 31 March 2100.
    const CalendarDate today{sys_days(year(1980) / January / 1) +
                             std::chrono::days((data[2] * 256 + data[3]) % (120 * 366))};
    const std::string_view list(reinterpret_cast<const char*>(data) + ChoiceBytes,
                                size - ChoiceBytes);

    const std::filesystem::path listFile = fuzzFolder().write("list", list);
    const std::filesystem::path site = fuzzFolder() / "site";
    std::filesystem::create_directories(site);
    AreaPageShape shape;
    shape.details = hasDetailCells(format);
    shape.lenient = reading.read == ReadMode::Lenient;
    shape.totalsLine = true;
    ProgramSettings settings;
    settings.siteName = shape.siteName;
    settings.webmasterEmail = shape.webmasterEmail;
    // The feed's links are built on this address, and feedElement expects it word for word, so the
    // two must be changed together.
    settings.siteUrl = "http://bbs.example/site/";
    const PageFrame frame = makePageFrame(PageOptions{}, settings);
    SiteExtrasRun run(
        SiteExtras{true, days, true, true}, today, settings,
        [&](const char* fileName) { return site / fileName; }, FileSystem::system());
    AreaRecord record;
    record.name = shape.areaName;
    record.listPath = "list";
    record.virtualPath = shape.virtualPath;
    // The feed check and the search index check both look for this page name.
    record.pageFile = "001.html";

    // As the run writes an area page.
    PageInMemory file;
    int count = 0;
    {
        // The block closes the area, with its extras, page writer and list sources, before
        // writeFiles is called for the whole site.
        AreaPageExtras extras = run.areaPage(1, record);
        PageWriter page(file);
        LineSource source;
        FUZZ_CHECK(source.open(listFile, LineSource::CtrlZ::EndsTheFile).isOk(), "open");
        writeAreaHead(page, frame, shape.areaName);
        AreaListing listing{shape.virtualPath, format, true, U'.', reading, nullptr};
        // The totals go in ahead of the entries, so the list is read twice: a first pass just
        // counts, through a source and an AreaPage of its own, and the second writes the page.
        TotalsCount totals;
        {
            LineSource again;
            FUZZ_CHECK(again.open(listFile, LineSource::CtrlZ::EndsTheFile).isOk(), "open");
            AreaPage().tellAreaEntries(again, listing, totals);
        }
        extras.beginEntries(page, &totals.totals);
        // Set after the counting pass, which ran with a null sink, so that the extras are told of
        // the entries once and not twice.
        listing.entrySink = extras.entrySink();
        AreaPage reader;
        count = reader.writeAreaEntries(source, page, listing);
        extras.endEntries();
        writeAreaFoot(page, frame, count);
        FUZZ_CHECK(page.flush().isOk(), "flush");
    }
    std::vector<Status> failures;
    // Failures are gathered in a list instead of being returned, so it has to be looked at before
    // the files are read back.
    run.writeFiles(frame, failures);
    FUZZ_CHECK(failures.empty(), failures.empty() ? std::string() : failures[0].message());

    AreaPageFacts facts;
    const std::string error = checkAreaPage(file.text, shape, facts);
    FUZZ_CHECK(error.empty(), error);
    const auto entries = static_cast<size_t>(count);
    // The loops below index the facts and the JSON entries by the same number, so the counts are
    // compared before any element is.
    FUZZ_CHECK(facts.footCount == count && facts.anchorNumbers.size() == entries, "entry count");

    const std::vector<JsonEntry> json = readFilesJson(readWhole(site / FilesJsonFileName));
    FUZZ_CHECK(json.size() == entries, "files.json: " + std::to_string(json.size()) +
                                           " entries, the page " + std::to_string(count));
    // Worked out again from the sizes in files.json, in list order: they are doubles, whose sum
    // can depend on the order, and the result is compared with ==.
    AreaTotals sum;
    for (size_t k = 0; k < entries; ++k) {
        FUZZ_CHECK(json[k].number == facts.anchorNumbers[k] &&
                       json[k].number == static_cast<long long>(k) + 1,
                   "entry number " + std::to_string(json[k].number));
        FUZZ_CHECK(json[k].name == facts.names[k],
                   "name of entry " + std::to_string(k + 1) + ": \"" + shown(json[k].name) +
                       "\" on a page of \"" + shown(facts.names[k]) + "\"");
        checkDescription(json[k], facts.descriptions[k], facts.linesAfter[k]);
        ++sum.files;
        // An entry without a size counts as a file but not as a sized one: sizes of 100, null and
        // 50 give 3 files, 2 sized files and 150 bytes.
        if (json[k].size) {
            ++sum.sizedFiles;
            sum.bytes += *json[k].size;
        }
    }

    checkSearchIndex(readWhole(site / SearchIndexFileName), entries);

    // The entries dated within the window, newest first, those of a day in list order.
    std::vector<const JsonEntry*> dated;
    for (const JsonEntry& entry : json) {
        if (entry.date) {
            const long age = daysBetween(*entry.date, today);
            // Both ends belong to the window: with 7 days, an entry dated 7 days ago is in and one
            // of 8 days ago is out. A date after today has a negative age and is left out.
            if (age >= 0 && age <= days) {
                dated.push_back(&entry);
            }
        }
    }
    // The sort has to be stable, as entries of the same day compare equal and must keep their list
    // order.
    std::ranges::stable_sort(
        dated, [](const JsonEntry* a, const JsonEntry* b) { return *a->date > *b->date; });
    std::vector<long long> expected;
    std::ranges::transform(dated, std::back_inserter(expected),
                           [](const JsonEntry* entry) { return entry->number; });
    const std::vector<long long> inFeed = readFeed(readWhole(site / NewFilesFeedFileName));
    // Compares the numbers in sequence, so a missing entry, an extra one and a wrong order all
    // fail.
    FUZZ_CHECK(inFeed == expected, "newfiles.atom: " + std::to_string(inFeed.size()) +
                                       " entries of " + std::to_string(expected.size()) +
                                       " dated in the window, or in another order");

    const IndexExtras index = run.indexExtras();
    // There is one slot for the one area, and it must be filled, as the next line dereferences it.
    FUZZ_CHECK(index.totals.size() == 1 && index.totals[0], "index totals");
    const AreaTotals& totals = *index.totals[0];
    FUZZ_CHECK(totals.files == sum.files && totals.sizedFiles == sum.sizedFiles &&
                   totals.bytes == sum.bytes,
               "totals: " + totalsText(totals) + " for " + totalsText(sum));
    // The page's line came from the counting pass, so this ties that pass to the index totals and,
    // through the check above, to the sum from files.json.
    FUZZ_CHECK(facts.totalsText == totalsText(totals),
               "totals line \"" + facts.totalsText + "\" for " + totalsText(totals));
    return 0;
}
