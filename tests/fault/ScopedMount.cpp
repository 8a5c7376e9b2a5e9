#include "tests/fault/ScopedMount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace kolvane::test {

std::unique_ptr<ScopedMount> ScopedMount::tmpfs(const std::filesystem::path& mountPoint,
                                                size_t bytes, std::string& why) {
    std::filesystem::create_directories(mountPoint);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why = "cannot mount a tmpfs here: " + std::string(std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<ScopedMount>(new ScopedMount(mountPoint));
}

std::unique_ptr<ScopedMount> ScopedMount::readOnly(const std::filesystem::path& folder,
                                                   std::string& why) {
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why = "cannot bind-mount here: " + std::string(std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<ScopedMount> mounted(new ScopedMount(folder));
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        why = "cannot make a bind mount read-only here: " + std::string(std::strerror(errno));
        return nullptr;
    }
    return mounted;
}

ScopedMount::~ScopedMount() {
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

}  // namespace kolvane::test
