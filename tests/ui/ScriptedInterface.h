// The run's dialog interface for tests: the windows are shown and hidden for real,
// while the message boxes and the browser go to the tests' one scripted operator's
// script and record.
#pragma once

#include <vector>

#include "tests/support/ScriptedOperator.h"
#include "ui/QtOperatorInterface.h"

namespace kolvane {

class ScriptedInterface : public QtOperatorInterface {
public:
    explicit ScriptedInterface(const RunWindows& windows) : QtOperatorInterface(windows) {
        script.browserResult = Status::ok();
    }
    explicit ScriptedInterface(RunWindows&&) = delete;

    MessageAnswer showMessage(const MessageBox& box) override;
    Status startBrowser(const std::string& program, const std::string& argument) override;

    // Every box takes an answer; a box beyond them takes its default answer.
    test::OperatorScript script;
    test::OperatorRecord record;
    // Whether the Page Configuration window was visible when each box came up.
    std::vector<bool> pageConfigurationVisible;
};

}  // namespace kolvane
