/*
 * Reads Linux's /proc/self/exe link, taking an error code in place of an exception, and drops the
 * file name.
 */
#include "cli/ExecutableFolder.h"

#include <system_error>

namespace kolvane {

std::filesystem::path executableFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return program.parent_path();
}

}  // namespace kolvane
