/*
 * Hands out callables that record into this object; both capture this, so the object must outlive
 * them and stay where it is.
 */
#include "tests/ui/ScriptedPrompts.h"

namespace kolvane {

AskForText ScriptedPrompts::askText() {
    return [this](const TextPrompt& prompt) {
        prompts.push_back(prompt);
        if (answers.empty()) {
            // Spelled out because a lambda's return statements must all deduce the same type.
            return std::string();
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer.value_or(prompt.defaultAnswer);
    };
}

ScriptedPrompts::AskOperator ScriptedPrompts::ask() {
    return [this](const MessageBox& box) {
        boxes.push_back(box);
        return box.defaultAnswer;
    };
}

}  // namespace kolvane
