// A modal one-line input prompt as a window describes it to whoever asks the operator:
// the desktop program shows a dialog, the tests answer from a script.
#pragma once

#include <string>

#include "core/run/MessageId.h"

namespace kolvane {

struct TextPrompt {
    MessageId id = MessageId::Unnamed;
    std::string text;
    std::string title;
    std::string defaultAnswer;

    bool operator==(const TextPrompt&) const = default;
};

}  // namespace kolvane
