/*
 * Turns the command line into either an app folder or an error message, stopping at the first word
 * it can't accept. The folder is resolved and looked up only after all the words have been read.
 */
#include "app/StartArguments.h"

#include <optional>
#include <string_view>

#include "core/settings/AppFolder.h"

namespace kolvane {

StartArguments parseStartArguments(const std::vector<std::string>& words,
                                   const std::filesystem::path& programFolder) {
    StartArguments result;
    std::optional<std::string> given;
    const std::string_view option = AppFolderOption;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        std::optional<std::string> value;
        if (word == option) {
            if (i + 1 == words.size()) {
                result.error = "option " + std::string(option) + " needs a value";
                return result;
            }
            // Advancing `i` uses up the value, so a folder name is not read as an option itself.
            value = words[++i];
        } else if (word.starts_with(option) && word.substr(option.size()).starts_with('=')) {
            // The 1 skips the equals sign; nothing after it gives an empty value, which still
            // counts as given.
            value = std::string(word.substr(option.size() + 1));
        } else {
            result.error = (word.starts_with("-") ? "unknown option " : "unexpected argument ") +
                           std::string(word);
            return result;
        }
        if (given) {
            result.error = "option " + std::string(option) + " given twice";
            return result;
        }
        given = value;
    }
    if (!given) {
        // The default folder is taken as it is, without the presence check below.
        result.appFolder = programFolder;
        return result;
    }
    Status named = appFolderFrom(*given, result.appFolder);
    if (named.isOk()) {
        named = appFolderPresent(result.appFolder);
    }
    if (!named.isOk()) {
        result.error = named.message();
        // A failed result carries only the message, no half-accepted folder.
        result.appFolder.clear();
    }
    return result;
}

}  // namespace kolvane
