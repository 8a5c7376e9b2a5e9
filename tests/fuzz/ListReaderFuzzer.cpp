// Any bytes as the list of one area, read in each of the three formats and with
// none: the page passes the markup check, every entry line is one entry, and in the
// no-format page every description is its whole line, nothing lost to the escaping.
// Read leniently (as written, in CP866) the page passes the same check and has no
// more entries than lines that start with neither a blank, a TAB nor "-".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/site/AreaPage.h"
#include "core/site/PageFrame.h"
#include "core/text/LineSource.h"
#include "core/text/TextCodec.h"
#include "tests/fuzz/AreaPageCheck.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/ListLines.h"
#include "tests/support/StringFile.h"

using namespace kolvane;
using namespace kolvane::fuzz;

namespace {

// UTF-8 for the failure messages; the comparisons themselves are made on the decoded characters.
std::string shown(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

// Writes one area page into memory, has checkAreaPage take it apart, and compares the facts found
// with the lines. An exact reading must give expectedEntries entries; for a lenient one the number
// is an upper bound.
void readInFormat(const std::filesystem::path& listFile, std::optional<ListFormat> format,
                  const std::vector<std::string>& lines, size_t expectedEntries,
                  const ListReading& reading = {}) {
    const bool lenient = reading.read == ReadMode::Lenient;
    AreaPageShape shape;
    shape.details = hasDetailCells(format);
    shape.lenient = lenient;
    ProgramSettings settings;
    settings.siteName = shape.siteName;
    settings.webmasterEmail = shape.webmasterEmail;
    const PageFrame frame = makePageFrame(PageOptions{}, settings);

    LineSource list;
    // Ctrl-Z has to end the text here as it does in the caller's splitLines(bytes, true);
    // otherwise the lines counted and the lines read would be different ones.
    const Status opened = list.open(listFile, LineSource::CtrlZ::EndsTheFile);
    FUZZ_CHECK(opened.isOk(), opened.message());
    test::StringFile file;
    PageWriter page(file);
    writeAreaHead(page, frame, shape.areaName);
    AreaPage reader;
    const AreaListing listing{shape.virtualPath, format, true, U'.', reading, nullptr};
    const int count = reader.writeAreaEntries(list, page, listing);
    writeAreaFoot(page, frame, count);
    FUZZ_CHECK(page.flush().isOk(), "flush");

    // Tells the passes apart in the failure messages and plays no part in the checks.
    const std::string formatName =
        std::to_string(descriptionColumn(format)) + (lenient ? " lenient" : "");
    AreaPageFacts facts;
    const std::string error = checkAreaPage(file.text, shape, facts);
    FUZZ_CHECK(error.empty(), "D = " + formatName + ": " + error);
    FUZZ_CHECK(lenient ? static_cast<size_t>(count) <= expectedEntries
                       : static_cast<size_t>(count) == expectedEntries,
               "D = " + formatName + ": " + std::to_string(count) + " entries, " +
                   std::to_string(expectedEntries) + " entry lines");
    FUZZ_CHECK(facts.footCount == count, "foot count");
    FUZZ_CHECK(facts.anchorNumbers.size() == static_cast<size_t>(count), "anchors");
    for (size_t k = 0; k < facts.anchorNumbers.size(); ++k) {
        FUZZ_CHECK(facts.anchorNumbers[k] == static_cast<long long>(k) + 1, "anchor numbering");
        // A separator belongs before the first entry and wherever the first five characters of the
        // name change. After "abcde1.zip", "abcde2.zip" gets none and "abcdf.zip" gets one. The
        // test on k comes first, as entry 0 has no predecessor.
        const bool differs =
            k == 0 || facts.names[k].substr(0, 5) != facts.names[k - 1].substr(0, 5);
        FUZZ_CHECK(facts.separatorBefore[k] == differs,
                   "separator before entry " + std::to_string(k + 1));
    }
    if (!format && !lenient) {
        // Counts entry lines alone, so that it stays in step with the page's descriptions while
        // other lines are passed over. It cannot run past the entries: the caller counted them
        // with the same isEntryLine, and the count check above has already held.
        size_t entry = 0;
        std::u32string decoded;
        for (const std::string& line : lines) {
            if (!isEntryLine(line)) {
                continue;
            }
            decodeListLine(line, decoded);
            // Lowercased as well, since the page under the default reading is expected to show its
            // text in lower case; the lenient passes ask for LetterCase::Keep and do not come
            // here.
            toLowerCase(decoded);
            FUZZ_CHECK(facts.descriptions[entry] == decoded,
                       "description " + std::to_string(entry + 1) + ": \"" +
                           shown(facts.descriptions[entry]) + "\" for \"" + shown(decoded) + "\"");
            ++entry;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Written once for all seven passes; each of them opens the file anew and reads it from the
    // start.
    const std::filesystem::path listFile = fuzzFolder().write("list", bytes);
    const std::vector<std::string> lines = splitLines(bytes, true);
    size_t entries = 0;
    for (const std::string& line : lines) {
        entries += isEntryLine(line) ? 1 : 0;
    }
    readInFormat(listFile, std::nullopt, lines, entries);
    for (ListFormat format : {ListFormat::Normal, ListFormat::Extended, ListFormat::FilesLst}) {
        readInFormat(listFile, format, lines, entries);
    }
    size_t startsWithAName = 0;
    for (const std::string& line : lines) {
        // Adds 1 for each line that passes. The test for an empty line has to come first, as
        // line[0] is read after it. Of "a.zip", " +text", "-----" and "", one line counts.
        startsWithAName += !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '-';
    }
    ListReading lenient;
    lenient.read = ReadMode::Lenient;
    lenient.letterCase = LetterCase::Keep;
    lenient.encoding = ListEncoding::Cp866;
    for (ListFormat format : {ListFormat::Normal, ListFormat::Extended, ListFormat::FilesLst}) {
        readInFormat(listFile, format, lines, startsWithAName, lenient);
    }
    return 0;
}
