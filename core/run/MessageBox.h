// A modal message box as the run and the windows describe it to whoever shows it, and
// the title it and a text prompt show.
#pragma once

#include <string>
#include <string_view>

#include "core/base/ProgramVersion.h"
#include "core/run/MessageId.h"

namespace kolvane {

enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageIcon { None, Stop, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageBox {
    MessageId id = MessageId::Unnamed;  // what an answering side tells the boxes apart by
    std::string text;
    std::string title;  // empty: shownTitle gives the application's
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
    std::string helpFile;  // empty: no help
    int helpTopic = 0;

    bool operator==(const MessageBox&) const = default;
};

// The title a box or a prompt shows: its own, or the application's where it has none.
inline std::string_view shownTitle(std::string_view title) {
    return title.empty() ? ApplicationTitle : title;
}

}  // namespace kolvane
