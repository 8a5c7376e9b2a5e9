// The desktop program's text prompt: a modal dialog with the prompt text, one input
// line preset with the default answer, OK and Cancel.
#pragma once

#include <string>

#include "core/run/TextPrompt.h"

class QWidget;

namespace kolvane {

// Holds the caller until the operator answers; Cancel gives an empty answer.
std::string askInDialog(const TextPrompt& prompt, QWidget* owner);

}  // namespace kolvane
