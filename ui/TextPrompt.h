// A modal one-line input prompt as a window describes it to whoever asks the operator:
// the desktop program shows a dialog, the tests answer from a script.
#pragma once

#include <functional>
#include <string>

namespace kolvane {

struct TextPrompt {
    std::string text;
    std::string title;
    std::string defaultAnswer;

    bool operator==(const TextPrompt&) const = default;
};

// Returns the operator's answer; Cancel gives an empty answer.
using AskForText = std::function<std::string(const TextPrompt&)>;

}  // namespace kolvane
