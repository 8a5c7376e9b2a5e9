// Answers the next real text prompts without blocking the test: a timer, queued before
// the first prompt opens, finds each modal prompt in turn, records what it shows and
// answers it as the operator does.
#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace kolvane {

struct PromptAnswer {
    enum class Action { TakeDefault, Type, Cancel };
    Action action = Action::TakeDefault;
    QString typed;  // replaces the field's text before OK

    static PromptAnswer takeDefault() { return {}; }
    static PromptAnswer type(QString text) { return {Action::Type, std::move(text)}; }
    static PromptAnswer cancel() { return {Action::Cancel, {}}; }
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
