// A temporary folder for one fuzzing process, removed at exit. The core reads its
// input from files, so every input is written to a file here first.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kolvane::fuzz {

class FuzzFolder {
public:
    // The folder of this process, created on first use.
    static FuzzFolder& instance();

    std::filesystem::path path(std::string_view name) const { return path_ / name; }
    // Replaces the file `name` with `bytes`.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;

    ~FuzzFolder();

private:
    FuzzFolder();
    std::filesystem::path path_;
};

}  // namespace kolvane::fuzz
