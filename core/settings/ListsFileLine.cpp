/*
 * Classifies a single line of lists.ini and returns its name and value as views into the caller's
 * text, which must outlive the result. readListsLine trims first, then uses listsTextEnd to find
 * the closing bracket, the separator or a trailing comment. The caller carries afterKey from line
 * to line.
 */
#include "core/settings/ListsFileLine.h"

#include <algorithm>

#include "core/text/AsciiCase.h"
#include "core/text/TextCodec.h"

namespace kolvane {

bool isListsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmedListsText(std::string_view text) {
    while (!text.empty() && isListsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isListsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

size_t listsTextEnd(std::string_view text, std::string_view stops) {
    bool afterBlank = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The ";" needs a blank before it: "a;b" is kept whole, while "a ;b" ends at index 2.
        if (stops.find(text[i]) != std::string_view::npos || (afterBlank && text[i] == ';')) {
            return i;
        }
        afterBlank = isListsBlank(text[i]);
    }
    return text.size();
}

ListsLine readListsLine(std::string_view line, bool afterKey) {
    const std::string_view text = trimmedListsText(line);
    if (text.empty()) {
        return {ListsLineRole::Empty, {}, {}};
    }
    if (text.front() == ';' || text.front() == '#') {
        return {ListsLineRole::Comment, {}, {}};
    }
    // Stands before the section and key tests, so an indented "[x]" behind a key is a continuation
    // and no section.
    if (afterKey && isListsBlank(line.front())) {
        return {ListsLineRole::Continuation, {}, text};
    }
    if (text.front() == '[') {
        // The search starts behind the bracket, hence the + 1: for "[ab]" it finds 2 in "ab]" and
        // end is 3.
        const size_t end = listsTextEnd(text.substr(1), "]") + 1;
        if (end < text.size() && text[end] == ']') {
            return {ListsLineRole::Section, text.substr(1, end - 1), {}};
        }
        return {ListsLineRole::Unreadable, {}, {}};
    }
    const size_t equals = listsTextEnd(text, "=:");
    // The search can also stop at a comment, so "key ; = 1" is unreadable although it holds a "=".
    if (equals == text.size() || (text[equals] != '=' && text[equals] != ':')) {
        return {ListsLineRole::Unreadable, {}, {}};
    }
    std::string_view value = text.substr(equals + 1);
    value = trimmedListsText(value.substr(0, listsTextEnd(value, "")));
    return {ListsLineRole::Key, trimmedListsText(text.substr(0, equals)), value};
}

bool sameListsKey(std::string_view a, std::string_view b) {
    return equalIgnoringAsciiCase(a, b);
}

bool sameListsSection(std::string_view a, std::string_view b) {
    return a == b || decodeSettingsLine(a) == decodeSettingsLine(b);
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    if (bytes.substr(0, Mark.size()) == Mark) {
        bytes.remove_prefix(Mark.size());
    }
    return bytes;
}

}  // namespace kolvane
