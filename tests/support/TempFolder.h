// A temporary folder for one test (or one fuzzing process), removed with everything
// in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kolvane::test {

class TempFolder {
public:
    // In the system's temporary folder.
    TempFolder();
    explicit TempFolder(const std::filesystem::path& parent);
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes `bytes` exactly, creating folders on the way; returns the file's path.
    std::filesystem::path write(std::string_view relativeName, std::string_view bytes) const;
    // The whole file; empty when it does not exist.
    std::string read(std::string_view relativeName) const;
    bool exists(std::string_view relativeName) const;
    // Names in the folder (not recursive), sorted, joined by blanks; the folder must exist.
    std::string listing(std::string_view relativeFolder = ".") const;

private:
    std::filesystem::path path_;
};

}  // namespace kolvane::test
