#include "tests/cli/TestLocales.h"

#include <stdlib.h>

#include <cstdlib>

namespace kolvane::test {

std::filesystem::path testLocaleFolder() {
    return KOLVANE_TEST_LOCALES;
}

bool haveUtf8TestLocale(const std::string& name) {
    const std::filesystem::path folder = testLocaleFolder();
    const std::filesystem::path target = folder / (name + ".UTF-8");
    if (std::filesystem::exists(target / "LC_NUMERIC")) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string scratch = (folder / ".build-XXXXXX").string();
    if (error || ::mkdtemp(scratch.data()) == nullptr) {
        return false;
    }
    const std::filesystem::path built = std::filesystem::path(scratch) / target.filename();
    // localedef exits non-zero for mere warnings in some locale sources, so the
    // result is judged by what it left behind.
    const std::string command =
        "localedef -i " + name + " -f UTF-8 '" + built.string() + "' >/dev/null 2>&1";
    [[maybe_unused]] int ignored = std::system(command.c_str());
    if (std::filesystem::exists(built / "LC_NUMERIC")) {
        // Whoever renames first wins; a parallel test's copy is as good.
        std::filesystem::rename(built, target, error);
    }
    std::filesystem::remove_all(scratch, error);
    return std::filesystem::exists(target / "LC_NUMERIC");
}

}  // namespace kolvane::test
