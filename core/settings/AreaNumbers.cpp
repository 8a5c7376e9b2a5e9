#include "core/settings/AreaNumbers.h"

#include <string>

namespace kolvane {

std::string areaNumberText(int number) {
    std::string digits = std::to_string(number);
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

int areaNumberFromDisplay(std::string_view displayText) {
    int number = 0;
    for (char c : displayText.substr(0, 3)) {
        if (c < '0' || c > '9') {
            break;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

std::string areaNameFromDisplay(std::string_view displayText) {
    return displayText.size() > 6 ? std::string(displayText.substr(6)) : std::string();
}

std::string areaPageFileName(int number) {
    return areaNumberText(number) + ".html";
}

}  // namespace kolvane
