// Everything the run needs from the operator and the windows. The desktop program,
// the batch command and the tests each implement it once.
#pragma once

#include <filesystem>
#include <string>

#include "core/base/Status.h"
#include "core/run/MessageBox.h"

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
    virtual void hidePageConfiguration() = 0;
    // Shows the credits panel, or brings it to the front.
    virtual void showCreditsPanel() = 0;
    virtual void showProgramConfiguration() = 0;
    // Starts `program` with the one argument, without waiting for it.
    virtual Status startBrowser(const std::string& program, const std::string& argument) = 0;
    virtual void pageWritten(const WrittenPage& /*page*/) {}
};

}  // namespace kolvane
