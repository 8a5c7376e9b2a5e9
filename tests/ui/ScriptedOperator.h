// Answers a window's message boxes and text prompts from scripts and records every one
// it is shown, with no display of its own. A box beyond its script takes its default
// answer; a prompt beyond its script is cancelled.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/run/OperatorInterface.h"

namespace kolvane {

class ScriptedOperator final : public OperatorInterface {
public:
    std::deque<MessageAnswer> boxAnswers;
    // nullopt takes the prompt's default answer.
    std::deque<std::optional<std::string>> answers;

    std::vector<MessageBox> boxes;
    std::vector<TextPrompt> prompts;

    MessageAnswer showMessage(const MessageBox& box) override;
    std::string askText(const TextPrompt& prompt) override;
    void hidePageConfiguration() override {}
    void showCreditsPanel() override {}
    void showProgramConfiguration() override {}
    Status startBrowser(const std::string& program, const std::string& argument) override;
};

}  // namespace kolvane
