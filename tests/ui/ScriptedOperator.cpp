/*
 * Stores the box or prompt first and only then looks for a scripted answer, so a test can read
 * back what was asked even after the script has run out.
 */
#include "tests/ui/ScriptedOperator.h"

namespace kolvane {

MessageAnswer ScriptedOperator::showMessage(const MessageBox& box) {
    boxes.push_back(box);
    if (boxAnswers.empty()) {
        return box.defaultAnswer;
    }
    // Copied before the pop, because front() refers to the element that pop_front() destroys.
    const MessageAnswer answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

std::string ScriptedOperator::askText(const TextPrompt& prompt) {
    prompts.push_back(prompt);
    if (answers.empty()) {
        return {};
    }
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer.value_or(prompt.defaultAnswer);
}

Status ScriptedOperator::startBrowser(const std::string& program, const std::string&) {
    return Status::failure(program, "no browser in these tests");
}

}  // namespace kolvane
