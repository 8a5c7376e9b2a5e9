// A modal message box as the run and the windows describe it to whoever shows it.
#pragma once

#include <string>

#include "core/run/MessageId.h"

namespace kolvane {

enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageIcon { None, Stop, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageBox {
    MessageId id = MessageId::Unnamed;  // what an answering side tells the boxes apart by
    std::string text;
    std::string title;  // the application title where the box has none of its own
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
    std::string helpFile;  // empty: no help
    int helpTopic = 0;

    bool operator==(const MessageBox&) const = default;
};

}  // namespace kolvane
