// Any bytes as gacfg.dat: the load gives one area per five lines, each field the
// decoded line; the save writes exactly those fields back; a second load gives the
// same areas and a second save the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings/AreaBase.h"
#include "core/text/TextCodec.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/ListLines.h"

using namespace kolvane;
using namespace kolvane::fuzz;

namespace {

// Pads with zeros on the left to three digits, so area 7 gives "007.html", while area 1000 keeps
// its four digits as "1000.html".
std::string pageFileName(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    return digits + ".html";
}

// Saves under `name` in the given folder and returns the raw bytes of that file, so the callers
// compare what reached the disk and not what the object holds.
std::string savedBytes(const test::TempFolder& folder, const AreaBase& base, const char* name) {
    const Status saved = base.save(folder / name);
    FUZZ_CHECK(saved.isOk(), saved.message());
    return folder.read(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const test::TempFolder& folder = fuzzFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const AreaBase first = AreaBase::load(folder.write("gacfg.dat", bytes));

    const std::vector<std::string> lines = splitSettingsLines(bytes);
    // The division rounds up, since a last area with too few lines still counts: 11 lines give (11
    // + 4) / 5 = 3 areas, and no lines give none.
    FUZZ_CHECK(first.entries.size() == (lines.size() + 4) / 5,
               std::to_string(first.entries.size()) + " areas from " +
                   std::to_string(lines.size()) + " lines");
    std::string expected;
    for (size_t k = 0; k < first.entries.size(); ++k) {
        const AreaEntry& entry = first.entries[k];
        FUZZ_CHECK(entry.displayNumber == static_cast<int>(k) + 1, "display number");
        const std::string* fields[5] = {&entry.record.name, &entry.record.listPath,
                                        &entry.record.format, &entry.record.virtualPath,
                                        &entry.record.pageFile};
        for (size_t f = 0; f < 5; ++f) {
            const size_t line = k * 5 + f;
            // A short last area has no lines for its remaining fields, and these must come out
            // empty. With 11 lines, fields 2 to 5 of area 3 are past the end.
            const std::string want = line < lines.size() ? decodeSettingsLine(lines[line]) : "";
            FUZZ_CHECK(*fields[f] == want,
                       "area " + std::to_string(k + 1) + " field " + std::to_string(f + 1));
            FUZZ_CHECK(isValidUtf8(*fields[f]), "a field that is not UTF-8");
            // The fifth field is the exception: the save is expected to write a page name made
            // from the display number, whatever page name was loaded.
            expected += f == 4 ? pageFileName(entry.displayNumber) : *fields[f];
            expected += "\r\n";
        }
    }

    const std::string saved = savedBytes(folder, first, "saved.dat");
    FUZZ_CHECK(saved == expected, "the saved file is not the five lines of every area");

    const AreaBase second = AreaBase::load(folder / "saved.dat");
    // The counts are compared ahead of the loop because it uses the indexes of `first` on
    // `second.entries`.
    FUZZ_CHECK(second.entries.size() == first.entries.size(), "area count after a save");
    for (size_t k = 0; k < first.entries.size(); ++k) {
        AreaEntry want = first.entries[k];
        // The save replaced the page name, so the expected entry takes the numbered one before the
        // whole entries are compared.
        want.record.pageFile = pageFileName(want.displayNumber);
        FUZZ_CHECK(second.entries[k] == want, "area " + std::to_string(k + 1) + " after a save");
    }
    FUZZ_CHECK(savedBytes(folder, second, "again.dat") == saved, "a second save differs");
    return 0;
}
