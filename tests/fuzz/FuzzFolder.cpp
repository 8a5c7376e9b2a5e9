#include "tests/fuzz/FuzzFolder.h"

namespace kolvane::fuzz {

namespace {

std::filesystem::path parentFolder() {
    // Memory-backed where there is one: the settings files are synced on every save.
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

}  // namespace

const test::TempFolder& fuzzFolder() {
    static const test::TempFolder folder(parentFolder());
    return folder;
}

}  // namespace kolvane::fuzz
