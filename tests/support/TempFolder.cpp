/*
 * Creates a uniquely named folder, gives access to files below it and deletes the whole tree on
 * destruction. Names passed in must be relative, because joining an absolute path would replace
 * the folder's own path.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/support/FileText.h"

namespace kolvane::test {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& parent) {
    std::string pattern = (parent / "kolvane-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder in " + parent.string());
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error code overload keeps a file system error from being thrown out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::write(std::string_view relativeName,
                                        std::string_view bytes) const {
    std::filesystem::path file = path_ / relativeName;
    writeFile(file, bytes);
    return file;
}

std::string TempFolder::read(std::string_view relativeName) const {
    return readFile(path_ / relativeName);
}

bool TempFolder::exists(std::string_view relativeName) const {
    return std::filesystem::exists(path_ / relativeName);
}

std::string TempFolder::listing(std::string_view relativeFolder) const {
    const std::filesystem::path folder = path_ / relativeFolder;
    if (!std::filesystem::is_directory(folder)) {
        throw std::runtime_error("no folder " + folder.string());
    }
    std::string text;
    for (const std::string& name : folderNames(folder)) {
        text += text.empty() ? "" : " ";
        text += name;
    }
    return text;
}

}  // namespace kolvane::test
