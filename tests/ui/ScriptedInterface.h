// The run's dialog interface for tests: the windows are shown and hidden for real, the
// message boxes are recorded and answered from a script, and the browser is not
// started but recorded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/QtOperatorInterface.h"

namespace kolvane {

struct BrowserStart {
    std::string program;
    std::string argument;
};

class ScriptedInterface : public QtOperatorInterface {
public:
    explicit ScriptedInterface(const RunWindows& windows) : QtOperatorInterface(windows) {}
    explicit ScriptedInterface(RunWindows&&) = delete;

    // A box beyond the script is answered with its default answer.
    MessageAnswer showMessage(const MessageBox& box) override;
    Status startBrowser(const std::string& program, const std::string& argument) override;

    std::deque<MessageAnswer> answers;
    Status browserResult = Status::ok();

    std::vector<MessageBox> shown;
    // Whether the Page Configuration window was visible when each box came up.
    std::vector<bool> pageConfigurationVisible;
    std::vector<BrowserStart> browserStarts;

    std::vector<std::string> shownTexts() const;
};

}  // namespace kolvane
