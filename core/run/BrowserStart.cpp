/*
 * Asks the interface to start the browser on the page; only a failed start brings the message,
 * then the configuration window.
 */
#include "core/run/BrowserStart.h"

#include "core/run/Messages.h"

namespace kolvane {

void openInBrowser(OperatorInterface& operatorInterface, const std::string& browserPath,
                   const std::string& page) {
    if (!operatorInterface.startBrowser(browserPath, page).isOk()) {
        operatorInterface.showMessage(browserMissingMessage());
        operatorInterface.showProgramConfiguration();
    }
}

}  // namespace kolvane
