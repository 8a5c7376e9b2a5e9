// A file system mounted for one test and detached again afterwards: a small tmpfs
// that fills up, or a read-only view of a folder, which stops root too. Mounting
// needs privileges a container may not grant; callers skip their test then.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kolvane::test {

class ScopedMount {
public:
    // A tmpfs of `bytes` at `mountPoint` (created if missing); null and `why` set
    // when the system refuses.
    static std::unique_ptr<ScopedMount> tmpfs(const std::filesystem::path& mountPoint, size_t bytes,
                                              std::string& why);
    // `folder` seen read-only through itself.
    static std::unique_ptr<ScopedMount> readOnly(const std::filesystem::path& folder,
                                                 std::string& why);

    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount();

private:
    explicit ScopedMount(std::filesystem::path mountPoint) : mountPoint_(std::move(mountPoint)) {}

    std::filesystem::path mountPoint_;
};

}  // namespace kolvane::test
