// Opening a page in the operator's web browser, for the preview and the Help command.
#pragma once

#include <string>

#include "core/run/OperatorInterface.h"

namespace kolvane {

// A browser that does not start brings the message that says so and the Program
// Configuration window, where its path is set.
void openInBrowser(OperatorInterface& operatorInterface, const std::string& browserPath,
                   const std::string& page);

}  // namespace kolvane
