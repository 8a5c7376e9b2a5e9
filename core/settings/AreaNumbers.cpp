/*
 * Converts between area numbers and the texts that show them. The two functions that read a
 * display text undo areaDisplayText by counting digits, so padding and parsing must change
 * together.
 */
#include "core/settings/AreaNumbers.h"

#include <algorithm>
#include <string>

namespace kolvane {

std::string areaNumberText(int number) {
    std::string digits = std::to_string(number);
    // A negative number gets no zeros, since they would land before its minus sign.
    if (number >= 0 && digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    return digits;
}

std::string areaDisplayText(int number, std::string_view name) {
    std::string text = areaNumberText(number);
    text += " - ";
    text += name;
    return text;
}

namespace {

size_t leadingDigits(std::string_view text) {
    size_t count = 0;
    while (count < text.size() && text[count] >= '0' && text[count] <= '9') {
        ++count;
    }
    return count;
}

}  // namespace

int areaNumberFromDisplay(std::string_view displayText) {
    const size_t digits = leadingDigits(displayText);
    // Past 999 the number text is longer than three digits and counts whole; ten
    // digits and more would not fit an int.
    const size_t counted = digits > 3 && digits < 10 ? digits : std::min<size_t>(digits, 3);
    int number = 0;
    for (char c : displayText.substr(0, counted)) {
        number = number * 10 + (c - '0');
    }
    return number;
}

std::string areaNameFromDisplay(std::string_view displayText) {
    const size_t digits = leadingDigits(displayText);
    if (digits > 3 && displayText.substr(digits, 3) == " - ") {
        return std::string(displayText.substr(digits + 3));
    }
    // The six characters are three digits and " - ": "007 - Utilities" gives "Utilities", and a
    // text of six characters or fewer gives an empty name.
    return displayText.size() > 6 ? std::string(displayText.substr(6)) : std::string();
}

std::string areaPageFileName(int number) {
    return areaNumberText(number) + ".html";
}

}  // namespace kolvane
