#include "tests/fuzz/FuzzFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kolvane::fuzz {

FuzzFolder& FuzzFolder::instance() {
    static FuzzFolder folder;
    return folder;
}

FuzzFolder::FuzzFolder() {
    // Memory-backed where there is one: the settings files are synced on every save.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kolvane-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern;
}

FuzzFolder::~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path FuzzFolder::write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path(name);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    while (ok && !bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        ok = written > 0;
        if (ok) {
            bytes.remove_prefix(static_cast<size_t>(written));
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (!ok) {
        std::perror(file.c_str());
        std::abort();
    }
    return file;
}

std::string FuzzFolder::read(std::string_view name) const {
    std::string text;
    const int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return text;
    }
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

}  // namespace kolvane::fuzz
