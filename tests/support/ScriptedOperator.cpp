/*
 * Plays the operator from a script and logs what it was asked. Boxes go through answerBox and
 * browser starts through startScriptedBrowser, free functions that work on the script and record
 * they are given, so another operator can share them. A call is logged before its answer is
 * chosen, and queued answers are used up from the front.
 */
#include "tests/support/ScriptedOperator.h"

namespace kolvane::test {

std::vector<std::string> OperatorRecord::boxTexts() const {
    std::vector<std::string> texts;
    for (const MessageBox& box : boxes) {
        texts.push_back(box.text);
    }
    return texts;
}

OperatorScript questionScript(std::deque<MessageAnswer> answers, Status browserResult) {
    OperatorScript script;
    script.answers = std::move(answers);
    script.okBoxesTakeAnAnswer = false;
    script.beyondIsUnscripted = true;
    script.browserResult = std::move(browserResult);
    return script;
}

MessageAnswer answerBox(OperatorScript& script, OperatorRecord& record, const MessageBox& box) {
    record.events.push_back("box: " + box.text);
    record.boxes.push_back(box);
    // The box is already in the record here, and its answer is not yet chosen, so the callback can
    // inspect the one and still change the other through the script.
    if (script.whileShown) {
        script.whileShown(box);
    }
    // Standing answers are looked up first, so a box listed there leaves the queue untouched, even
    // an OK box.
    if (const auto standing = script.standing.find(box.id); standing != script.standing.end()) {
        return standing->second;
    }
    if (box.buttons == MessageButtons::Ok && !script.okBoxesTakeAnAnswer) {
        return MessageAnswer::Ok;
    }
    if (script.answers.empty()) {
        if (script.beyondIsUnscripted) {
            record.unscripted.push_back(box.text);
            return MessageAnswer::Cancel;
        }
        return box.defaultAnswer;
    }
    const MessageAnswer answer = script.answers.front();
    script.answers.pop_front();
    return answer;
}

Status startScriptedBrowser(const OperatorScript& script, OperatorRecord& record,
                            const std::string& program, const std::string& argument) {
    record.events.push_back("browser: " + program + " | " + argument);
    record.browserStarts.push_back({program, argument});
    return script.browserResult;
}

MessageAnswer ScriptedOperator::showMessage(const MessageBox& box) {
    return answerBox(script, record, box);
}

std::string ScriptedOperator::askText(const TextPrompt& prompt) {
    record.events.push_back("prompt: " + prompt.text);
    record.prompts.push_back(prompt);
    if (script.texts.empty()) {
        return {};
    }
    // Copied before the pop, which destroys the front element. A queued nullopt becomes the
    // prompt's default, unlike an exhausted queue, which gives an empty string.
    const std::optional<std::string> answer = script.texts.front();
    script.texts.pop_front();
    return answer.value_or(prompt.defaultAnswer);
}

void ScriptedOperator::hidePageConfiguration() {
    record.events.push_back("hide page configuration");
}

void ScriptedOperator::showCreditsPanel() {
    record.events.push_back("show credits");
}

void ScriptedOperator::showProgramConfiguration() {
    record.events.push_back("show program configuration");
}

Status ScriptedOperator::startBrowser(const std::string& program, const std::string& argument) {
    return startScriptedBrowser(script, record, program, argument);
}

void ScriptedOperator::pageWritten(const WrittenPage& page) {
    record.events.push_back("page: " + std::to_string(page.areaNumber) + " " + page.areaName + " " +
                            std::to_string(page.entryCount));
    record.pages.push_back(page);
}

}  // namespace kolvane::test
