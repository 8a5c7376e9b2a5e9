// Locales compiled for the tests into a folder of their own, so that tests of the
// number settings do not depend on the locales a machine happens to have installed.
#pragma once

#include <filesystem>
#include <string>

namespace kolvane::test {

// The folder in the build tree that holds the compiled test locales (for LOCPATH).
std::filesystem::path testLocaleFolder();

// Makes sure `name` (such as "de_DE") with the UTF-8 character map is compiled into
// testLocaleFolder(), for use as `name`.UTF-8. Compiles it once per build tree, safe
// when tests run in parallel. False when the system lacks localedef or the sources.
bool haveUtf8TestLocale(const std::string& name);

}  // namespace kolvane::test
