// Answers a window's text prompts from a script and records every prompt and message
// box it shows; a box is answered with its default answer.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/run/MessageBox.h"
#include "ui/TextPrompt.h"

namespace kolvane {

class ScriptedPrompts {
public:
    using AskOperator = std::function<MessageAnswer(const MessageBox&)>;

    // nullopt takes the prompt's default answer; a prompt beyond the script is cancelled.
    std::deque<std::optional<std::string>> answers;

    std::vector<TextPrompt> prompts;
    std::vector<MessageBox> boxes;

    AskForText askText();
    AskOperator ask();
};

}  // namespace kolvane
