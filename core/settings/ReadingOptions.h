// The options of lists.ini, one row each: its key, the words it takes, the field of a
// section it sets and its caption in the List Reading window. The loader, the editor
// and the window all go through these rows.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/lists/ListReading.h"

namespace kolvane {

struct ReadingOverrides;

struct ReadingOption {
    std::string_view key;
    // The words of a choice, the default first; none for a folder's path.
    std::span<const std::string_view> words;
    std::string_view caption;  // with the "&" of its access key
    // Sets the field of `section` from a key line, the key spelt as there; the problem
    // when it cannot (a word it does not take, the key given twice).
    std::optional<std::string> (*take)(ReadingOverrides& section, std::string_view spelt,
                                       std::string_view value);
    // Lays the field of `section`, where it is given, over `reading`.
    void (*apply)(const ReadingOverrides& section, ListReading& reading);

    bool isChoice() const { return !words.empty(); }
};

// In the order of the window's rows and of the list of keys in the loader's messages.
const std::array<ReadingOption, 10>& readingOptions();

// The row of `key` in any case, as the loader reads keys; none for an unknown key.
const ReadingOption* readingOption(std::string_view key);

// The word of a value as the options read it: ASCII folded to lower case.
std::string readingWord(std::string_view value);

}  // namespace kolvane
