#include "tests/support/TestLocales.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "tests/support/TempFolder.h"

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
    std::unique_ptr<TempFolder> scratch;
    try {
        scratch = std::make_unique<TempFolder>(folder);  // beside the target, for the rename
    } catch (const std::runtime_error&) {
        return false;
    }
    const std::filesystem::path built = *scratch / target.filename().string();
    // localedef exits non-zero for mere warnings in some locale sources, so the
    // result is judged by what it left behind.
    const std::string command =
        "localedef -i " + name + " -f UTF-8 '" + built.string() + "' >/dev/null 2>&1";
    [[maybe_unused]] int ignored = std::system(command.c_str());
    if (std::filesystem::exists(built / "LC_NUMERIC")) {
        // Whoever renames first wins; a parallel test's copy is as good.
        std::filesystem::rename(built, target, error);
    }
    return std::filesystem::exists(target / "LC_NUMERIC");
}

}  // namespace kolvane::test
