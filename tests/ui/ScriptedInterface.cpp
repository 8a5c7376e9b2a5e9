#include "tests/ui/ScriptedInterface.h"

#include <QWidget>

namespace kolvane {

MessageAnswer ScriptedInterface::showMessage(const MessageBox& box) {
    shown.push_back(box);
    pageConfigurationVisible.push_back(windows().pageConfiguration->isVisible());
    if (answers.empty()) {
        return box.defaultAnswer;
    }
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

Status ScriptedInterface::startBrowser(const std::string& program, const std::string& argument) {
    browserStarts.push_back({program, argument});
    return browserResult;
}

std::vector<std::string> ScriptedInterface::shownTexts() const {
    std::vector<std::string> texts;
    for (const MessageBox& box : shown) {
        texts.push_back(box.text);
    }
    return texts;
}

}  // namespace kolvane
