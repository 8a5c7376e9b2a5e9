#include "ui/TextPromptDialog.h"

#include <QInputDialog>
#include <QLabel>

#include "core/run/MessageBox.h"
#include "ui/WindowLook.h"

namespace kolvane {

std::string askInDialog(const TextPrompt& prompt, QWidget* owner) {
    QInputDialog dialog(owner);
    dialog.setObjectName("TextPrompt");
    dialog.setWindowTitle(qtText(shownTitle(prompt.title)));
    dialog.setInputMode(QInputDialog::TextInput);
    // The dialog makes its label the input line's buddy, which would read the "&" of
    // "&n filename" as an access key.
    dialog.setLabelText(qtText(prompt.text).replace('&', "&&"));
    dialog.setTextValue(qtText(prompt.defaultAnswer));
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        label->setWordWrap(true);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().toStdString();
}

}  // namespace kolvane
