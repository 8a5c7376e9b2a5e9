#include "core/base/TemporaryName.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <random>
#include <string_view>

namespace kolvane {
namespace {

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process whose temporary file `name` is, or 0 when it is none of `targetNames`'.
pid_t temporaryOwner(std::string_view name, const std::set<std::string>& targetNames) {
    if (!name.starts_with('.')) {
        return 0;
    }
    const size_t random = name.rfind('.');
    if (random == 0) {
        return 0;
    }
    const size_t pid = name.rfind('.', random - 1);
    if (pid == 0 || pid == std::string_view::npos || !allDigits(name.substr(random + 1))) {
        return 0;
    }
    const std::string_view digits = name.substr(pid + 1, random - pid - 1);
    pid_t owner = 0;
    if (!allDigits(digits) ||
        std::from_chars(digits.data(), digits.data() + digits.size(), owner).ec != std::errc()) {
        return 0;
    }
    return targetNames.count(std::string(name.substr(1, pid - 1))) ? owner : 0;
}

// Asked of the kernel, which needs no /proc: a process of another user answers that
// it may not be signalled, and so is taken as running.
bool hasEnded(pid_t process) {
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::filesystem::path temporaryName(const std::filesystem::path& target) {
    static std::random_device entropy;
    static std::mutex entropyLock;
    unsigned random = 0;
    {
        std::lock_guard<std::mutex> hold(entropyLock);
        random = entropy();
    }
    std::string name = ".";
    name.append(target.filename().string()).append(".").append(std::to_string(::getpid()));
    return target.parent_path() / name.append(".").append(std::to_string(random));
}

void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::set<std::string>& targetNames) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return;  // the pages' own writing reports a folder that is not there
    }
    const int folderFd = ::dirfd(listing);
    while (const dirent* item = ::readdir(listing)) {
        const pid_t owner = temporaryOwner(item->d_name, targetNames);
        if (owner <= 0 || (owner != ::getpid() && !hasEnded(owner))) {
            continue;
        }
        struct stat info {};
        if (::fstatat(folderFd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            ::unlinkat(folderFd, item->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace kolvane
