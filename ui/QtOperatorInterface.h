// What the run and the windows need from the operator, in the desktop program: real
// message boxes and text prompts, the program's windows and the web browser. Every box
// and prompt is modal and holds the caller until it is answered.
#pragma once

#include <memory>

#include "core/run/OperatorInterface.h"
#include "ui/RunProgress.h"

class QWidget;

namespace kolvane {

class CreditsPanel;

// The windows a run shows and hides, and the one the text prompts open over. The
// main window fills them in as it creates the windows, after the interface.
struct RunWindows {
    QWidget* pageConfiguration = nullptr;
    CreditsPanel* creditsPanel = nullptr;
    QWidget* programConfiguration = nullptr;
    QWidget* areaConfiguration = nullptr;
};

class QtOperatorInterface : public OperatorInterface {
public:
    // `windows` outlives the interface; a window is set before anything asks for it.
    explicit QtOperatorInterface(const RunWindows& windows);
    explicit QtOperatorInterface(RunWindows&&) = delete;

    MessageAnswer showMessage(const MessageBox& box) override;
    std::string askText(const TextPrompt& prompt) override;
    void hidePageConfiguration() override;
    void showCreditsPanel() override;
    void showProgramConfiguration() override;
    Status startBrowser(const std::string& program, const std::string& argument) override;
    void areasFinished(int finished, int all) override;

protected:
    const RunWindows& windows() const { return windows_; }

private:
    const RunWindows& windows_;
    RunProgress progress_;
};

}  // namespace kolvane
