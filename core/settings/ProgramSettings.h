// The five program settings and their file pcfg.dat in the app folder: one value per
// line in this order, each line ended by CR LF.
#pragma once

#include <filesystem>
#include <string>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"

namespace kolvane {

// The browser started for the preview and the help page when pcfg.dat names none.
std::string defaultBrowserPath();

struct ProgramSettings {
    std::string siteName;
    std::string siteUrl;
    std::string webmasterEmail;
    std::string webRoot;
    std::string browserPath = defaultBrowserPath();

    bool operator==(const ProgramSettings&) const = default;
};

inline constexpr const char* ProgramSettingsFileName = "pcfg.dat";

// Fills the defaults from as many lines as the file has; never fails.
ProgramSettings readProgramSettings(const std::filesystem::path& file);

// The folder the pages go to, as stored: the web root followed by a backslash unless it
// ends with one. Saving the settings stores the web root so.
std::string outputFolder(std::string webRoot);

// Stores the web root of `settings` as its output folder and writes all five lines. On failure the
// old file stays as it was.
Status writeProgramSettings(const std::filesystem::path& file, ProgramSettings& settings,
                            FileSystem& fileSystem = FileSystem::system());

// The lines a run needs: up to the web root's.
inline constexpr int ProgramSettingsLinesNeeded = 4;

// The run's precondition: the file exists and holds at least four lines.
bool programSettingsPresent(const std::filesystem::path& file);
// How many lines the file holds, counted up to ProgramSettingsLinesNeeded; fails when
// it cannot be opened.
Status programSettingsLines(const std::filesystem::path& file, int& lines);

}  // namespace kolvane
