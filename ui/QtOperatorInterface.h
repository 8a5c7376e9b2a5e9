// What a run needs from the operator, in the desktop program: real message boxes, the
// program's windows and the web browser. Every box is modal and holds the caller
// until it is answered.
#pragma once

#include "core/run/OperatorInterface.h"

class QWidget;

namespace kolvane {

class CreditsPanel;

// The windows a run shows and hides; they outlive the interface.
struct RunWindows {
    QWidget* pageConfiguration = nullptr;
    CreditsPanel* creditsPanel = nullptr;
    QWidget* programConfiguration = nullptr;
};

class QtOperatorInterface : public OperatorInterface {
public:
    explicit QtOperatorInterface(RunWindows windows);

    MessageAnswer showMessage(const MessageBox& box) override;
    void hidePageConfiguration() override;
    void showCreditsPanel() override;
    void showProgramConfiguration() override;
    Status startBrowser(const std::string& program, const std::string& argument) override;

protected:
    const RunWindows& windows() const { return windows_; }

private:
    RunWindows windows_;
};

}  // namespace kolvane
