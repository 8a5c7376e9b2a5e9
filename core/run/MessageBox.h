// A modal message box as the run and the windows describe it to whoever shows it.
#pragma once

#include <string>

namespace kolvane {

enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageIcon { None, Stop, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageBox {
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
