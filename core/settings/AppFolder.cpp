/*
 * Finds the app folder and checks that a run can start from it. appFolderFrom() turns a typed
 * folder into one absolute spelling, and fromAppFolder() shortens paths against such a folder by
 * their text alone. setupCheck() goes from the folder to the settings file to the web root and
 * returns the first failure.
 */
#include "core/settings/AppFolder.h"

#include <cerrno>
#include <system_error>

#include "core/settings/PagePath.h"
#include "core/text/ShownText.h"

namespace kolvane {

namespace {

Status missing(const std::filesystem::path& appFolder, std::string reason) {
    return Status::failure("app folder " + appFolder.string(), std::move(reason));
}

}  // namespace

// The folder of the running binary, from the kernel's link to it, whatever the working directory;
// an empty path when the link cannot be read.
std::filesystem::path programFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return program.parent_path();
}

Status appFolderFrom(const std::string& given, std::filesystem::path& folder) {
    // Cleared first, so that a failure leaves no earlier folder behind.
    folder.clear();
    if (given.empty()) {
        return Status::failure(AppFolderOption, "needs a folder");
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    if (error) {
        return Status::failure(given, error.message());
    }
    // "--app-folder ." names pages /board/site/001.html, not /board/./site/001.html.
    folder = absolute.lexically_normal();
    // "/board/" ends in an empty file name and becomes "/board"; "/" has no relative part and
    // stays as it is.
    if (!folder.has_filename() && folder.has_relative_path()) {
        folder = folder.parent_path();  // and messages name /board, not /board/
    }
    return Status::ok();
}

Status appFolderPresent(const std::filesystem::path& appFolder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(appFolder, error);
    // Asked before `error`, which can be set for a missing folder too and would give the system's
    // wording instead.
    if (status.type() == std::filesystem::file_type::not_found) {
        return missing(appFolder, "the folder does not exist");
    }
    if (error) {
        return missing(appFolder, error.message());
    }
    if (!std::filesystem::is_directory(status)) {
        return missing(appFolder, "it is no folder");
    }
    return Status::ok();
}

std::filesystem::path fromAppFolder(const std::filesystem::path& path,
                                    const std::filesystem::path& appFolder) {
    // With the app folder /board, /board/site/001.html becomes site/001.html. /board2/x would
    // begin with "..", and the folder itself gives "."; both come back as they were given, as does
    // a path with no relation to the folder, such as a relative one against an absolute one.
    const std::filesystem::path inside =
        path.lexically_normal().lexically_relative(appFolder.lexically_normal());
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".") {
        return path;
    }
    return inside;
}

// The file is read here only to count its lines; the web root checked is the one in `settings`.
Status setupCheck(const std::filesystem::path& appFolder, const ProgramSettings& settings) {
    // Asked first, so that a missing folder is not reported as a missing settings file.
    if (Status present = appFolderPresent(appFolder); !present.isOk()) {
        return present;
    }
    const std::filesystem::path file = appFolder / ProgramSettingsFileName;
    int lines = 0;
    if (Status read = programSettingsLines(file, lines); !read.isOk()) {
        // Only a file that does not exist is called missing; other read failures keep their own
        // message.
        if (read.errorNumber() == ENOENT) {
            return missing(appFolder, std::string(ProgramSettingsFileName) + " is missing");
        }
        return missing(appFolder, read.message());
    }
    if (lines < ProgramSettingsLinesNeeded) {
        return missing(appFolder, std::string(ProgramSettingsFileName) + " has " +
                                      std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                                      ", too few: the web root is the fourth");
    }
    // An empty web root, as after a hand edit, is no setup: it would name the root.
    // One with a control character names no folder.
    const std::string webRoot = webRootFolder(settings.webRoot, appFolder).string();
    if (webRoot.empty()) {
        return missing(appFolder, std::string(ProgramSettingsFileName) + " names no web root");
    }
    if (holdsControlCharacter(webRoot)) {
        return missing(appFolder,
                       "the web root " + shownText(webRoot) + " holds a control character");
    }
    return Status::ok();
}

}  // namespace kolvane
