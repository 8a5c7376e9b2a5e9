// kolvane_save_loop FOLDER: saves pcfg.dat and gacfg.dat in FOLDER over and over,
// version 1, then version 0, until it is killed. A failed save ends it with exit 3.
#include <cstdio>
#include <filesystem>

#include "tests/fault/SaveLoopVersions.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kolvane_save_loop FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int version = 1;; version = 1 - version) {
        kolvane::ProgramSettings settings = kolvane::test::settingsVersion(version);
        kolvane::Status saved =
            kolvane::writeProgramSettings(folder / kolvane::ProgramSettingsFileName, settings);
        if (saved.isOk()) {
            saved =
                kolvane::test::areaBaseVersion(version).save(folder / kolvane::AreaBaseFileName);
        }
        if (!saved.isOk()) {
            std::fprintf(stderr, "%s\n", saved.message().c_str());
            return 3;
        }
    }
}
