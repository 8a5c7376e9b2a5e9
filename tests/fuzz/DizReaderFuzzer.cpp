// Any bytes as an archive: the description reader never gives more than its limit,
// gives a text only without trouble and a reason with every trouble, reads the same
// from a file as from memory, and the lines it makes keep to their bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/lists/ArchiveDescription.h"
#include "core/lists/ArchiveText.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"

using namespace kolvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ArchiveDescription inMemory = readArchiveDescription(bytes);
    const ArchiveDescription fromFile =
        readArchiveDescription(fuzz::fuzzFolder().write("archive", bytes));

    for (const ArchiveDescription* read : {&inMemory, &fromFile}) {
        FUZZ_CHECK(read->text.size() <= ArchiveDescriptionLimit, std::to_string(read->text.size()));
        FUZZ_CHECK(read->trouble == ArchiveTrouble::None || read->text.empty(), read->text);
        FUZZ_CHECK((read->trouble == ArchiveTrouble::None) == read->status.isOk(),
                   read->status.message());
    }
    FUZZ_CHECK(inMemory.text == fromFile.text,
               "memory: " + inMemory.status.message() + "; file: " + fromFile.status.message());

    for (const std::u32string& line :
         archiveTextLines(fromFile.text, ListEncoding::Auto, LetterCase::Lower)) {
        FUZZ_CHECK(line.size() <= ArchiveTextColumns, std::to_string(line.size()));
    }
    FUZZ_CHECK(archiveTextLines(fromFile.text, ListEncoding::Utf8, LetterCase::Keep).size() <=
                   ArchiveTextLines,
               fromFile.text);
    return 0;
}
