/*
 * Gives a test its own folder on disk for as long as the TempFolder object lives. The constructor
 * creates it, the file methods resolve names under it, and the destructor removes the whole tree.
 * Reads and writes are binary, so line endings such as those from crlfLines reach the disk
 * unchanged.
 */
#include "tests/core/TestFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace kolvane::test {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so the string must be writable and
    // afterwards holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "kolvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports failure without throwing; an exception leaving this
    // destructor would terminate the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(std::string_view relativeName, std::string_view bytes) const {
    std::filesystem::path file = path_ / relativeName;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string TempFolder::read(std::string_view relativeName) const {
    std::ifstream in(path_ / relativeName, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string, just like an empty file; exists() tells
    // them apart.
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::exists(std::string_view relativeName) const {
    return std::filesystem::exists(path_ / relativeName);
}

std::string TempFolder::listing(std::string_view relativeFolder) const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(path_ / relativeFolder)) {
        names.push_back(item.path().filename().string());
    }
    // Directory iteration order is unspecified, so sorting is what makes the result comparable
    // with a fixed string.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? "" : " ";
        text += name;
    }
    return text;
}

std::string crlfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace kolvane::test
