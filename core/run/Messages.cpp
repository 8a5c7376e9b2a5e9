#include "core/run/Messages.h"

#include "core/base/ProgramVersion.h"

namespace kolvane {
namespace {

MessageBox information(std::string text) {
    MessageBox box;
    box.text = std::move(text);
    box.title = std::string(ApplicationTitle);
    return box;
}

}  // namespace

MessageBox setupFirstMessage() {
    return information(SetupFirstText);
}

MessageBox noIndexQuestion() {
    MessageBox box;
    box.text = NoIndexQuestionText;
    box.title = "Index Page Question";
    box.buttons = MessageButtons::YesNoCancel;
    box.icon = MessageIcon::Stop;
    box.defaultAnswer = MessageAnswer::No;
    box.helpFile = "KOLVANE.HLP";
    box.helpTopic = 1000;
    return box;
}

MessageBox takesTimeMessage() {
    return information(TakesTimeText);
}

MessageBox filesReadyMessage() {
    return information(FilesReadyText);
}

MessageBox previewQuestion() {
    MessageBox box;
    box.text = PreviewQuestionText;
    box.title = "Creation Ready";
    box.buttons = MessageButtons::YesNo;
    box.icon = MessageIcon::Question;
    box.defaultAnswer = MessageAnswer::Yes;
    box.helpFile = "kolvane.HLP";
    box.helpTopic = 1000;
    return box;
}

MessageBox browserMissingMessage() {
    return information(BrowserMissingText);
}

MessageBox pagesFailedMessage(const std::vector<Status>& failures) {
    std::string text = PagesFailedText;
    size_t shown = 0;
    for (const Status& failure : failures) {
        if (shown == PagesFailedListLimit) {
            break;
        }
        text += "\n";
        text += failure.message();
        ++shown;
    }
    if (failures.size() > shown) {
        text += "\nand " + std::to_string(failures.size() - shown) + " more";
    }
    MessageBox box = information(std::move(text));
    box.icon = MessageIcon::Stop;
    return box;
}

}  // namespace kolvane
