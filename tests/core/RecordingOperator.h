// An operator for tests: answers the run's questions from a script and records every
// call, so that a test can compare the whole sequence of boxes and window calls.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/run/OperatorInterface.h"

namespace kolvane::test {

class RecordingOperator final : public OperatorInterface {
public:
    // Answers for the Yes/No and Yes/No/Cancel boxes, in order. A question beyond the
    // script fails the test.
    explicit RecordingOperator(std::deque<MessageAnswer> answers = {},
                               Status browserStart = Status::ok());

    MessageAnswer showMessage(const MessageBox& box) override;
    void hidePageConfiguration() override;
    void showCreditsPanel() override;
    void showProgramConfiguration() override;
    Status startBrowser(const std::string& program, const std::string& argument) override;
    void pageWritten(const WrittenPage& page) override;

    // One line per call: "box: <text>", "hide page configuration", "show credits",
    // "show program configuration", "browser: <program> | <argument>",
    // "page: <number> <name> <count>".
    std::vector<std::string> events;
    std::vector<MessageBox> boxes;
    std::vector<WrittenPage> pages;

private:
    std::deque<MessageAnswer> answers_;
    Status browserStart_;
};

}  // namespace kolvane::test
