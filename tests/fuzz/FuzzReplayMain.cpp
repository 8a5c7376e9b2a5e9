// Runs a fuzz target once on every file named, folders read through, for builds
// without libFuzzer: the corpus and the saved crash cases stay tests everywhere.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            // Folders are walked to any depth, and entries that are not regular files are skipped.
            for (const auto& item : std::filesystem::recursive_directory_iterator(path)) {
                if (item.is_regular_file()) {
                    files.push_back(item.path());
                }
            }
        } else {
            // A path that is no folder is kept without a look at whether it exists; a missing one
            // then fails to open below and ends the run with 1.
            files.push_back(path);
        }
    }
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Printed before the call, because a failed check aborts the process: the last name on
        // stderr is then the input that broke it.
        std::fprintf(stderr, "%s\n", file.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs\n", files.size());
    // A run without inputs counts as failed, so that an empty corpus folder does not pass as a
    // test.
    return files.empty() ? 1 : 0;
}
