// Any bytes as lists.ini: the loader reads the options or fails naming a line of the
// file, and leaves what it had. Where it reads them, the editor behind the List
// Reading window finds the same values, and what the editing writes back (keys set
// and removed in a few sections, chosen by the input) reads back as the options
// edited.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/settings/ListsFile.h"
#include "core/settings/ListsFileLine.h"
#include "core/settings/ListsFileText.h"
#include "core/text/TextCodec.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"

using namespace kolvane;
using namespace kolvane::fuzz;

namespace {

constexpr std::array<std::string_view, 7> Keys{ReadKey,    EncodingKey, CaseKey, LinksKey,
                                               DetailsKey, MissingKey,  FilesKey};
constexpr size_t FilesRow = 6;

// One section's keys as words: the value's name, or the folder.
using SectionKeys = std::array<std::optional<std::string>, Keys.size()>;
// By section as the loader names it: "*" or the list path decoded.
using Options = std::map<std::string, SectionKeys>;

template <typename Enum, size_t N>
std::optional<std::string> named(const std::optional<Enum>& value,
                                 const std::array<std::string_view, N>& names) {
    return value ? std::optional<std::string>(names[static_cast<size_t>(*value)]) : std::nullopt;
}

SectionKeys keysOf(const ReadingOverrides& section) {
    return {named(section.read, ReadModeNames),
            named(section.encoding, ListEncodingNames),
            named(section.letterCase, LetterCaseNames),
            named(section.links, LinkTargetNames),
            named(section.details, DetailSourceNames),
            named(section.missing, MissingFileNames),
            section.filesFolder};
}

// A section with no key is no section to the loader.
void dropEmpty(Options& options) {
    std::erase_if(options, [](const auto& section) {
        for (const auto& key : section.second) {
            if (key) {
                return false;
            }
        }
        return true;
    });
}

Options optionsOf(const ListsFile& readings) {
    Options options;
    options[AllListsSection] = keysOf(readings.allLists);
    for (const auto& [path, section] : readings.lists) {
        options[path] = keysOf(section);
    }
    dropEmpty(options);
    return options;
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

std::string sectionOf(std::string_view name) {
    return name == AllListsSection ? std::string(name) : decodeSettingsLine(name);
}

// The section names of the file as its lines spell them.
std::vector<std::string> sectionNames(const ListsFileText& text) {
    std::vector<std::string> names;
    bool afterKey = false;
    for (const std::string& line : text.lines()) {
        const ListsLine read = readListsLine(line, afterKey);
        if (read.role == ListsLineRole::Section) {
            names.emplace_back(read.name);
            afterKey = false;
        } else if (read.role == ListsLineRole::Key) {
            afterKey = true;
        }
    }
    return names;
}

// What the editor finds, in the words of optionsOf.
Options editorOptions(const ListsFileText& text) {
    Options options;
    for (const std::string& name : sectionNames(text)) {
        SectionKeys& keys = options[sectionOf(name)];
        for (size_t k = 0; k < Keys.size(); ++k) {
            if (const std::optional<std::string> value = text.value(name, Keys[k])) {
                keys[k] = k == FilesRow ? decodeSettingsLine(*value) : lowerAscii(*value);
            }
        }
    }
    dropEmpty(options);
    return options;
}

// The choices of the edit come from the input, so that the fuzzer steers them too.
struct Choices {
    uint64_t state;
    explicit Choices(std::string_view bytes) : state(0xcbf29ce484222325u) {
        for (char c : bytes) {
            state = (state ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
        }
    }
    size_t below(size_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<size_t>(state % n);
    }
    std::string_view slice(std::string_view bytes, size_t longest) {
        if (bytes.empty()) {
            return {};
        }
        const size_t from = below(bytes.size());
        return bytes.substr(from, below(longest + 1));
    }
};

const std::vector<std::string_view>& valuesOf(size_t key) {
    static const std::array<std::vector<std::string_view>, 6> values{{
        {ReadModeNames.begin(), ReadModeNames.end()},
        {ListEncodingNames.begin(), ListEncodingNames.end()},
        {LetterCaseNames.begin(), LetterCaseNames.end()},
        {LinkTargetNames.begin(), LinkTargetNames.end()},
        {DetailSourceNames.begin(), DetailSourceNames.end()},
        {MissingFileNames.begin(), MissingFileNames.end()},
    }};
    return values[key];
}

// One save of the window: every key of the section left, removed or set.
void editSection(ListsFileText& text, const std::string& section, std::string_view bytes,
                 Choices& choices, Options& expected) {
    SectionKeys& keys = expected[sectionOf(section)];
    for (size_t k = 0; k < Keys.size(); ++k) {
        const size_t choice = choices.below(4);
        if (choice == 0) {
            continue;
        }
        if (choice == 1) {
            text.remove(section, Keys[k]);
            keys[k].reset();
            continue;
        }
        std::string value;
        if (k == FilesRow) {
            value = choice == 2 ? std::string(choices.slice(bytes, 40)) : "files\\dos";
        } else {
            value = valuesOf(k)[choices.below(valuesOf(k).size())];
        }
        const std::string before = text.text();
        const Status set = text.set(section, Keys[k], value);
        if (set.isOk()) {
            keys[k] = k == FilesRow ? decodeSettingsLine(value) : value;
        } else {
            FUZZ_CHECK(!set.reason().empty(), "a refusal without its reason");
            FUZZ_CHECK(text.text() == before, "a refused value changed the file: " + set.message());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const test::TempFolder& folder = fuzzFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = folder.write("lists.ini", bytes);
    const ListsFileText text = ListsFileText::fromText(bytes);

    ListsFile readings;
    readings.lists["lists\\before.bbs"].read = ReadMode::Lenient;
    const Options before = optionsOf(readings);
    const Status read = readListsFile(file, readings);
    if (!read.isOk()) {
        const std::string prefix = file.string() + ":";
        FUZZ_CHECK(read.what().starts_with(prefix), "a failure naming no line: " + read.message());
        const std::string number = read.what().substr(prefix.size());
        FUZZ_CHECK(!number.empty() && number.size() < 9 &&
                       number.find_first_not_of("0123456789") == std::string::npos,
                   "no line number: " + read.message());
        const size_t line = std::stoul(number);
        FUZZ_CHECK(line >= 1 && line <= text.lines().size(),
                   "line " + number + " of " + std::to_string(text.lines().size()));
        FUZZ_CHECK(!read.reason().empty(), "a failure without its reason");
        FUZZ_CHECK(optionsOf(readings) == before, "a failed read changed the options");
        return 0;
    }
    Options expected = optionsOf(readings);
    FUZZ_CHECK(editorOptions(text) == expected, "the editor reads other values than the loader");

    ListsFileText edited = text;
    Choices choices(bytes);
    std::vector<std::string> sections = sectionNames(text);
    sections.insert(sections.end(), {AllListsSection, "lists\\fuzz.bbs"});
    sections.emplace_back(choices.slice(bytes, 40));
    for (size_t edit = 0, edits = 1 + choices.below(3); edit < edits; ++edit) {
        editSection(edited, sections[choices.below(sections.size())], bytes, choices, expected);
    }
    dropEmpty(expected);

    // The bytes save() writes, without its wait for the disk.
    folder.write("saved.ini", edited.text());
    ListsFile again;
    const Status reread = readListsFile(folder / "saved.ini", again);
    FUZZ_CHECK(reread.isOk(), "the edited file cannot be read: " + reread.message());
    FUZZ_CHECK(optionsOf(again) == expected, "the edited file reads other options");
    return 0;
}
