// Everything the run and the windows need from the operator: the message boxes, the
// text prompts, the run's windows and the web browser. The desktop program, the batch
// command and the tests each implement it once; they tell the boxes and prompts apart
// by their MessageId.
#pragma once

#include <filesystem>
#include <string>

#include "core/base/Status.h"
#include "core/run/MessageBox.h"
#include "core/run/TextPrompt.h"

namespace kolvane {

// One area page that the run has written, for progress reports.
struct WrittenPage {
    int areaNumber = 0;
    std::string areaName;
    int entryCount = 0;
    std::filesystem::path path;
};

class OperatorInterface {
public:
    virtual ~OperatorInterface() = default;

    // Shows a modal box and returns the answer.
    virtual MessageAnswer showMessage(const MessageBox& box) = 0;
    // Asks for one line of text and returns it; Cancel gives an empty answer, and so
    // does an operator who cannot be asked.
    virtual std::string askText(const TextPrompt& /*prompt*/) { return {}; }
    virtual void hidePageConfiguration() = 0;
    // Shows the credits panel, or brings it to the front.
    virtual void showCreditsPanel() = 0;
    virtual void showProgramConfiguration() = 0;
    // Starts `program` with the one argument, without waiting for it.
    virtual Status startBrowser(const std::string& program, const std::string& argument) = 0;
    virtual void pageWritten(const WrittenPage& /*page*/) {}
    // While the area pages are written: `finished` of `all` areas are done. Called
    // whenever an area finishes and at least ten times a second, so that a window can
    // show it and keep drawing itself.
    virtual void areasFinished(int /*finished*/, int /*all*/) {}
};

}  // namespace kolvane
