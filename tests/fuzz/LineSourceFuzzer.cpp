// Any bytes, placed, if the input asks, so that the end of the reader's first 64 KiB
// block falls where it chooses: the lines read are those of a plain split, for
// settings files (Ctrl-Z and a lone CR are text) and for lists (Ctrl-Z ends the text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text/LineSource.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/ListLines.h"

using namespace kolvane;
using namespace kolvane::fuzz;

namespace {

constexpr size_t BlockSize = 64 * 1024;

void compare(const std::filesystem::path& file, std::string_view bytes, bool settings) {
    const std::vector<std::string> want =
        settings ? splitSettingsLines(bytes) : splitLines(bytes, true);
    LineSource source;
    const Status opened =
        settings ? source.open(file, LineSource::CtrlZ::IsText, LineSource::LoneCr::IsText)
                 : source.open(file, LineSource::CtrlZ::EndsTheFile);
    FUZZ_CHECK(opened.isOk(), opened.message());
    std::string line;
    size_t count = 0;
    while (source.next(line)) {
        FUZZ_CHECK(count < want.size(), "more lines than the text has");
        FUZZ_CHECK(line == want[count], "line " + std::to_string(count + 1) + " differs");
        ++count;
    }
    FUZZ_CHECK(count == want.size(), std::to_string(count) + " lines read, " +
                                         std::to_string(want.size()) + " in the text");
    FUZZ_CHECK(!source.next(line) && line.empty(), "a line after the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes: whether the input starts shortly before the end of the
    // reader's first block, and how shortly. Half the inputs stay small and quick.
    const bool nearBlockEnd = (data[0] & 0x80) != 0;
    const size_t shift = 1 + ((size_t{data[0]} & 0x03) << 8 | data[1]);
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string bytes;
    if (nearBlockEnd) {
        bytes.assign(BlockSize - shift, 'x');
    }
    bytes += input;
    const std::filesystem::path file = fuzzFolder().write("lines", bytes);
    compare(file, bytes, true);
    compare(file, bytes, false);
    return 0;
}
