// The message boxes of the windows themselves; the run's own boxes are in Messages.h.
#pragma once

#include "core/base/Status.h"
#include "core/run/MessageBox.h"

namespace kolvane {

inline constexpr const char* DiscardChangesText = "Do you realy want to lose changes ?";
inline constexpr const char* SettingsNotSavedText = "Could not save the program settings:";

MessageBox discardChangesQuestion();
// The text, then on its own line what failed and the system's reason.
MessageBox settingsNotSavedMessage(const Status& failure);

}  // namespace kolvane
