// One line of the reading file lists.ini as the INI library reads it, so that the
// loader and the editor of the file agree on what every line is.
#pragma once

#include <string_view>

namespace kolvane {

// The INI library reads lines into a buffer of 200 bytes, its end included.
inline constexpr size_t LongestListsLine = 198;

enum class ListsLineRole { Empty, Comment, Continuation, Section, Key, Unreadable };

struct ListsLine {
    ListsLineRole role;
    std::string_view name;   // the section or the key
    std::string_view value;  // of a key, or the text of a continuation
};

// `afterKey` tells whether a key line came before it in the same section, which makes
// an indented line continue that key's value.
ListsLine readListsLine(std::string_view line, bool afterKey);

// Keys are names whatever their case: "Read" is read.
bool sameListsKey(std::string_view a, std::string_view b);

// A section names its list as gacfg.dat stores the path, and its name is read as the
// area base reads the path (UTF-8, else Windows-1252): both spellings are one section.
bool sameListsSection(std::string_view a, std::string_view b);

// The file without the UTF-8 byte order mark that Windows editors put before it.
std::string_view withoutByteOrderMark(std::string_view bytes);

// The blanks of the INI library: what it trims off names and values.
bool isListsBlank(char c);
std::string_view trimmedListsText(std::string_view text);
// Where the library ends a text: at one of `stops`, or at a ";" after a blank.
size_t listsTextEnd(std::string_view text, std::string_view stops);

}  // namespace kolvane
