/*
 * Builds filled-in message boxes and returns them by value, leaving display to the caller.
 */
#include "ui/WindowMessages.h"

#include "core/base/ProgramVersion.h"

namespace kolvane {

MessageBox discardChangesQuestion() {
    MessageBox box;
    box.text = DiscardChangesText;
    box.title = "Discard changes";
    box.buttons = MessageButtons::YesNo;
    box.icon = MessageIcon::Stop;
    // No keeps the changes, as the text asks about losing them.
    box.defaultAnswer = MessageAnswer::No;
    return box;
}

MessageBox settingsNotSavedMessage(const Status& failure) {
    MessageBox box;
    // Without the std::string, + would try to add two pointers.
    box.text = std::string(SettingsNotSavedText) + "\n" + failure.message();
    box.title = std::string(ApplicationTitle);
    box.icon = MessageIcon::Stop;
    return box;
}

}  // namespace kolvane
