/*
 * Routes message boxes and browser starts to the shared script and record, noting the Page
 * Configuration window's visibility before a box is answered.
 */
#include "tests/ui/ScriptedInterface.h"

#include <QWidget>

namespace kolvane {

MessageAnswer ScriptedInterface::showMessage(const MessageBox& box) {
    pageConfigurationVisible.push_back(windows().pageConfiguration->isVisible());
    return test::answerBox(script, record, box);
}

Status ScriptedInterface::startBrowser(const std::string& program, const std::string& argument) {
    return test::startScriptedBrowser(script, record, program, argument);
}

}  // namespace kolvane
