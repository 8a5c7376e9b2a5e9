// Files as the tests look at them: their bytes, their dates, a folder's names, and the
// CR LF lines the program's own files hold.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane::test {

// The whole file; empty when it does not exist.
std::string readFile(const std::filesystem::path& file);
// Writes the whole file, and the folders it lies in; throws when it cannot.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
// MM-DD-YY of the file's last change in local time, as a list's files folder gives it.
std::string fileDate(const std::filesystem::path& file);
// The names in a folder, sorted, hidden ones included; none when it cannot be read.
std::vector<std::string> folderNames(const std::filesystem::path& folder);
// Joins lines, each ended by CR LF.
std::string crlfLines(std::initializer_list<std::string_view> lines);
std::string crlfLines(const std::vector<std::string>& lines);

}  // namespace kolvane::test
