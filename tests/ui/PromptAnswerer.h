// Answers the next real text prompts without blocking the test: a timer, queued before
// the first prompt opens, finds each modal prompt in turn, records what it shows and
// answers it as the operator does.
#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace kolvane {

struct PromptAnswer {
    // Press: `typed` is pressed with `modifiers` into the field as it stands, then OK.
    enum class Action { TakeDefault, Type, Cancel, Press };
    Action action = Action::TakeDefault;
    QString typed;  // replaces the field's text before OK
    Qt::KeyboardModifiers modifiers;

    static PromptAnswer takeDefault() { return {}; }
    static PromptAnswer type(QString text) { return {Action::Type, std::move(text), {}}; }
    static PromptAnswer cancel() { return {Action::Cancel, {}, {}}; }
    static PromptAnswer press(QString keys, Qt::KeyboardModifiers modifiers) {
        return {Action::Press, std::move(keys), modifiers};
    }
};

struct SeenPrompt {
    QString title;
    QString label;
    QString field;
};

class PromptAnswerer {
public:
    PromptAnswerer();

    void answerNext(std::vector<PromptAnswer> answers);

    // What the prompts showed, in order.
    const std::vector<SeenPrompt>& seen() const { return *seen_; }

private:
    std::shared_ptr<std::vector<SeenPrompt>> seen_;
};

}  // namespace kolvane
