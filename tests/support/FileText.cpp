/*
 * Moves whole files to and from strings in binary mode, so CR LF and other bytes reach the tests
 * unchanged. Reading and listing answer a missing path with an empty result, while writing and
 * dating throw.
 */
#include "tests/support/FileText.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kolvane::test {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush pushes buffered bytes out now, so a failed open or write is reported here instead
    // of being lost in the stream's destructor.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string fileDate(const std::filesystem::path& file) {
    const auto written = std::filesystem::last_write_time(file);
    const std::time_t time =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&time, &local);
    // MM-DD-YY takes eight characters and a closing null, which fits in sixteen.
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%y", &local);
    return text;
}

std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(item.path().filename().string());
    }
    // Directory iteration has no set order; sorting lets tests compare the result with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

template <typename Lines>
std::string joinCrlf(const Lines& lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace

std::string crlfLines(std::initializer_list<std::string_view> lines) {
    return joinCrlf(lines);
}

std::string crlfLines(const std::vector<std::string>& lines) {
    return joinCrlf(lines);
}

}  // namespace kolvane::test
