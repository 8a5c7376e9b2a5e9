// The one operator of the tests: answers boxes and prompts from a script and records
// every call, with no display and no test framework, so that gtest and QtTest tests
// alike state what they expect from what it saw.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/run/OperatorInterface.h"

namespace kolvane::test {

struct BrowserStart {
    std::string program;
    std::string argument;
};

// What the operator answers.
struct OperatorScript {
    // Answers for the boxes, in order.
    std::deque<MessageAnswer> answers;
    // Whether a box with only an OK button takes the next answer off `answers`; if not,
    // it is answered Ok and the answers are kept for the questions.
    bool okBoxesTakeAnAnswer = true;
    // Boxes answered whenever they come, without taking an answer off the script.
    std::map<MessageId, MessageAnswer> standing;
    // A box beyond the answers takes its default answer; when this is set it is
    // answered Cancel and recorded as unscripted instead, for a test to fail on.
    bool beyondIsUnscripted = false;
    // Answers for the text prompts, in order; nullopt takes the prompt's default. A
    // prompt beyond them is cancelled.
    std::deque<std::optional<std::string>> texts;
    Status browserResult = Status::failure("browser", "no browser in these tests");
    // What the test does while a box is up, before it is answered: the run waits on
    // the operator then.
    std::function<void(const MessageBox&)> whileShown;
};

// The script of a run's questions: OK boxes are answered Ok, a question beyond
// `answers` is unscripted, and the browser starts.
OperatorScript questionScript(std::deque<MessageAnswer> answers,
                              Status browserResult = Status::ok());

// What the operator saw.
struct OperatorRecord {
    // One line per call: "box: <text>", "prompt: <text>", "hide page configuration",
    // "show credits", "show program configuration", "browser: <program> | <argument>",
    // "page: <number> <name> <count>".
    std::vector<std::string> events;
    std::vector<MessageBox> boxes;
    // The texts of the boxes that came when the script had no answer left, if that is
    // unscripted.
    std::vector<std::string> unscripted;
    std::vector<TextPrompt> prompts;
    std::vector<WrittenPage> pages;
    std::vector<BrowserStart> browserStarts;

    // The texts of the boxes, in order.
    std::vector<std::string> boxTexts() const;
};

// The answer to `box` from `script`, recorded in `record`: the rule every test
// operator keeps, the windowed one too.
MessageAnswer answerBox(OperatorScript& script, OperatorRecord& record, const MessageBox& box);
Status startScriptedBrowser(const OperatorScript& script, OperatorRecord& record,
                            const std::string& program, const std::string& argument);

class ScriptedOperator final : public OperatorInterface {
public:
    ScriptedOperator() = default;
    explicit ScriptedOperator(OperatorScript script) : script(std::move(script)) {}

    MessageAnswer showMessage(const MessageBox& box) override;
    std::string askText(const TextPrompt& prompt) override;
    void hidePageConfiguration() override;
    void showCreditsPanel() override;
    void showProgramConfiguration() override;
    Status startBrowser(const std::string& program, const std::string& argument) override;
    void pageWritten(const WrittenPage& page) override;

    OperatorScript script;
    OperatorRecord record;
};

}  // namespace kolvane::test
