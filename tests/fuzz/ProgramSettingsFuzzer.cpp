// Any bytes as pcfg.dat: the reader takes the first five lines, decoded, over the
// defaults; the run's precondition agrees with the number of lines; writing and
// reading again gives the same settings, the web-root rule applied.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings/ProgramSettings.h"
#include "core/text/TextCodec.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/ListLines.h"

using namespace kolvane;
using namespace kolvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const test::TempFolder& folder = fuzzFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = folder.write("pcfg.dat", bytes);
    ProgramSettings settings = readProgramSettings(file);

    // The expected values come from the plain split, not from the reader under test, and start
    // from the same defaults.
    const std::vector<std::string> lines = splitSettingsLines(bytes);
    ProgramSettings expected;
    // The order of the pointers is the order of the lines in the file; the text compared after the
    // save lists the fields in the same order.
    std::string* fields[5] = {&expected.siteName, &expected.siteUrl, &expected.webmasterEmail,
                              &expected.webRoot, &expected.browserPath};
    // A short file leaves the later fields at their defaults: two lines set siteName and siteUrl
    // and nothing else.
    for (size_t f = 0; f < 5 && f < lines.size(); ++f) {
        *fields[f] = decodeSettingsLine(lines[f]);
    }
    FUZZ_CHECK(settings == expected, "the settings read differ from the file's first lines");
    // Four lines are enough, so the fifth, browserPath, may be missing.
    FUZZ_CHECK(programSettingsPresent(file) == (lines.size() >= 4),
               "precondition with " + std::to_string(lines.size()) + " lines");

    const Status written = writeProgramSettings(folder / "saved.dat", settings);
    FUZZ_CHECK(written.isOk(), written.message());
    // Until the save, webRoot is just what the file's line says. The save has to complete it in
    // settings itself: a value without a backslash at its end has one afterwards.
    FUZZ_CHECK(!settings.webRoot.empty() && settings.webRoot.back() == '\\', "web-root rule");
    std::string text;
    for (const std::string* field :
         {&settings.siteName, &settings.siteUrl, &settings.webmasterEmail, &settings.webRoot,
          &settings.browserPath}) {
        FUZZ_CHECK(isValidUtf8(*field), "a value that is not UTF-8");
        // An empty value still gets its CR LF, so the saved file has five line ends whatever the
        // values are, and the precondition must hold for it.
        text += *field + "\r\n";
    }
    FUZZ_CHECK(folder.read("saved.dat") == text, "the written file is not the five values");
    FUZZ_CHECK(readProgramSettings(folder / "saved.dat") == settings,
               "the settings read back differ from those written");
    FUZZ_CHECK(programSettingsPresent(folder / "saved.dat"), "a written file is short");
    return 0;
}
