// The prompts and message boxes of the Area Configuration window.
#pragma once

#include <cstddef>

#include "core/base/Status.h"
#include "core/run/MessageBox.h"
#include "ui/TextPrompt.h"

namespace kolvane {

inline constexpr const char* CreateAreaTitle = "Create New Area";
inline constexpr const char* AreaBaseFullText = "The area base is full: 999 areas.";
inline constexpr const char* AreaBaseNotSavedText = "Could not save the area base:";

TextPrompt areaNamePrompt();
TextPrompt listPathPrompt();
TextPrompt virtualPathPrompt();
TextPrompt listFormatPrompt();
// Names the count with a blank of its own: "... Between 1 and  3".
TextPrompt removeAreaPrompt(size_t areaCount);

MessageBox areaBaseFullMessage();
// The text, then on its own line the file and the system's reason.
MessageBox areaBaseNotSavedMessage(const Status& failure);

}  // namespace kolvane
