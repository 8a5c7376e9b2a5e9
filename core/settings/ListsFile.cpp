#include "core/settings/ListsFile.h"

#include <ini.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/settings/ListSection.h"
#include "core/settings/ListsFileLine.h"
#include "core/settings/ReadingOptions.h"
#include "core/text/LineSource.h"
#include "core/text/TextCodec.h"

namespace kolvane {

void ReadingOverrides::applyTo(ListReading& reading) const {
    for (const ReadingOption& option : readingOptions()) {
        option.apply(*this, reading);
    }
}

ListReading ListsFile::readingFor(std::string_view listPath,
                                  const std::filesystem::path& appFolder) const {
    ListReading reading;
    allLists.applyTo(reading);
    auto own = lists.find(listPath);
    if (own == lists.end()) {
        own = std::find_if(lists.begin(), lists.end(), [&](const auto& section) {
            return sectionNamesList(section.first, listPath, appFolder);
        });
    }
    if (own != lists.end()) {
        own->second.applyTo(reading);
    }
    return reading;
}

namespace {

struct Problem {
    int line = 0;
    std::string reason;
};

// Sets one key of `section`; the problem when it cannot.
std::optional<std::string> setKey(ReadingOverrides& section, std::string_view key,
                                  std::string_view value) {
    if (const ReadingOption* option = readingOption(key)) {
        return option->take(section, key, value);
    }
    std::string keys;
    for (const ReadingOption& option : readingOptions()) {
        keys += keys.empty() ? "" : ", ";
        keys += option.key;
    }
    return "unknown key \"" + std::string(key) + "\" (keys: " + keys + ")";
}

// What the parser sees: the file's lines, served one per call so that the line of
// every key is known.
struct Parse {
    std::vector<std::string> lines;
    size_t served = 0;  // lines handed to the parser; the current one is lines[served - 1]
    ListsFile readings;
    std::vector<Problem> problems;
    // The parser cuts section names at 50 bytes, shorter than many list paths; the
    // name is taken whole from the line instead.
    std::string section;
    bool afterKey = false;       // a key line came before in this section
    bool lineContinues = false;  // the current line continues the value of that key

    int currentLine() const { return static_cast<int>(served); }
};

char* serveLine(char* buffer, int size, void* stream) {
    auto& parse = *static_cast<Parse*>(stream);
    if (parse.served >= parse.lines.size() || size < 1) {
        return nullptr;
    }
    const std::string& line = parse.lines[parse.served++];
    // The parser cuts longer lines into pieces and would read each as a line, and it
    // would end a line at a NUL and read no further.
    std::optional<std::string> problem;
    if (line.size() > static_cast<size_t>(size) - 1) {
        problem = "line longer than " + std::to_string(size - 1) + " characters";
    } else if (const size_t nul = line.find('\0'); nul != std::string::npos) {
        problem = "a NUL byte in column " + std::to_string(nul + 1);
    }
    if (problem) {
        parse.problems.push_back({parse.currentLine(), std::move(*problem)});
        buffer[0] = '\0';
        return buffer;
    }
    std::memcpy(buffer, line.c_str(), line.size() + 1);
    const ListsLine read = readListsLine(line, parse.afterKey);
    parse.lineContinues = read.role == ListsLineRole::Continuation;
    if (read.role == ListsLineRole::Section) {
        parse.section = read.name;
        parse.afterKey = false;
    } else if (read.role == ListsLineRole::Key) {
        parse.afterKey = true;
    }
    return buffer;
}

int takeKey(void* user, const char* cutSection, const char* key, const char* value) {
    auto& parse = *static_cast<Parse*>(user);
    const char* section = cutSection[0] == '\0' ? cutSection : parse.section.c_str();
    std::optional<std::string> problem;
    if (parse.lineContinues) {
        // Often a key indented under the one before, which the INI grammar takes as
        // more of that key's value.
        problem = "this line is indented, so it continues the value of " + std::string(key) +
                  " above it; start every key at the beginning of its line";
    } else if (section[0] == '\0') {
        problem = "key " + std::string(key) + " before the first section ([*] or [list path])";
    } else if (std::strcmp(section, AllListsSection) == 0) {
        problem = setKey(parse.readings.allLists, key, value);
    } else {
        problem = setKey(parse.readings.lists[decodeSettingsLine(section)], key, value);
    }
    if (problem) {
        parse.problems.push_back({parse.currentLine(), std::move(*problem)});
        return 0;
    }
    return 1;
}

std::string syntaxProblem(std::string_view line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string_view::npos && line[start] == '[') {
        return "section name without its closing \"]\"";
    }
    return "neither a [section], a key = value nor a comment";
}

}  // namespace

Status readListsFile(const std::filesystem::path& file, ListsFile& readings) {
    std::error_code error;
    // Only a missing file is no error; a dangling link fails to open below.
    if (std::filesystem::symlink_status(file, error).type() ==
        std::filesystem::file_type::not_found) {
        readings = ListsFile{};
        return Status::ok();
    }
    LineSource source;
    if (Status opened = source.open(file, LineSource::CtrlZ::IsText); !opened.isOk()) {
        return opened;
    }
    Parse parse;
    std::string line;
    while (source.next(line)) {
        parse.lines.push_back(parse.lines.empty() ? std::string(withoutByteOrderMark(line)) : line);
    }
    const int result = ini_parse_stream(serveLine, &parse, takeKey, &parse);
    if (result > 0 && std::none_of(parse.problems.begin(), parse.problems.end(),
                                   [&](const Problem& p) { return p.line == result; })) {
        parse.problems.push_back({result, syntaxProblem(parse.lines[result - 1])});
    } else if (result < 0) {
        return Status::failure(file.string(), "cannot be read");
    }
    if (!parse.problems.empty()) {
        const Problem& first =
            *std::min_element(parse.problems.begin(), parse.problems.end(),
                              [](const Problem& a, const Problem& b) { return a.line < b.line; });
        return Status::failure(file.string() + ":" + std::to_string(first.line), first.reason);
    }
    readings = std::move(parse.readings);
    return Status::ok();
}

}  // namespace kolvane
