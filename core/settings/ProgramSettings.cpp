/*
 * Stores the settings by position: each line of the file belongs to the field at the same place in
 * fieldsInFileOrder(), for reading and for writing alike. Reading fills what it can and leaves the
 * other fields at their defaults, while the line count tells whether the file is long enough for a
 * run. Both readers open the file with the same LineSource modes, so they split it into the same
 * lines.
 */
#include "core/settings/ProgramSettings.h"

#include <array>

#include "core/text/LineSource.h"
#include "core/text/TextCodec.h"

namespace kolvane {

std::string defaultBrowserPath() {
#ifdef _WIN32
    return "C:\\Program Files\\Internet Explorer\\Iexplore.exe";
#else
    return "xdg-open";
#endif
}

namespace {

// The fields in the order of their lines in the file.
std::array<std::string*, 5> fieldsInFileOrder(ProgramSettings& settings) {
    // The lines carry no names, so another order here would put the values of files already saved
    // into the wrong fields.
    return {&settings.siteName, &settings.siteUrl, &settings.webmasterEmail, &settings.webRoot,
            &settings.browserPath};
}

}  // namespace

ProgramSettings readProgramSettings(const std::filesystem::path& file) {
    ProgramSettings settings;
    LineSource source;
    if (!source.open(file, LineSource::CtrlZ::IsText, LineSource::LoneCr::IsText).isOk()) {
        return settings;
    }
    std::string line;
    for (std::string* field : fieldsInFileOrder(settings)) {
        if (!source.next(line)) {
            // With three lines in the file, webRoot stays empty and browserPath keeps its default.
            break;
        }
        *field = decodeSettingsLine(line);
    }
    return settings;
}

std::string outputFolder(std::string webRoot) {
    // An empty web root becomes "\".
    if (webRoot.empty() || webRoot.back() != '\\') {
        webRoot.push_back('\\');
    }
    return webRoot;
}

Status writeProgramSettings(const std::filesystem::path& file, ProgramSettings& settings,
                            FileSystem& fileSystem) {
    // This changes the caller's settings before the write, and the added backslash stays even when
    // the write fails.
    settings.webRoot = outputFolder(std::move(settings.webRoot));
    std::string text;
    for (const std::string* field : fieldsInFileOrder(settings)) {
        text += *field;
        text += "\r\n";
    }
    return writeWholeFile(fileSystem, file, Durability::Synced, text);
}

bool programSettingsPresent(const std::filesystem::path& file) {
    int lines = 0;
    return programSettingsLines(file, lines).isOk() && lines >= ProgramSettingsLinesNeeded;
}

Status programSettingsLines(const std::filesystem::path& file, int& lines) {
    lines = 0;
    LineSource source;
    if (Status opened = source.open(file, LineSource::CtrlZ::IsText, LineSource::LoneCr::IsText);
        !opened.isOk()) {
        return opened;
    }
    std::string line;
    // The count is tested first, so no fifth line is read.
    while (lines < ProgramSettingsLinesNeeded && source.next(line)) {
        ++lines;
    }
    return Status::ok();
}

}  // namespace kolvane
