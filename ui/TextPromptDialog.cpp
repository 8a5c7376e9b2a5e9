#include "ui/TextPromptDialog.h"

#include <QInputDialog>
#include <QLabel>
#include <QLayout>

#include "core/run/MessageBox.h"
#include "ui/WindowLook.h"

namespace kolvane {
namespace {

// Prompt texts up to this width stay on one line; longer ones wrap at it.
constexpr int LongestLine = 420;
// Beside the title, the window manager's icon and buttons.
constexpr int TitleBarButtons = 160;

// The dialog is as wide as its title and its prompt text on one line need, so that
// neither is cut and a short question such as the remove question's area count does not
// wrap; only a text longer than a line wraps.
void fitToItsTexts(QInputDialog& dialog) {
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    const int titleRoom =
        QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + TitleBarButtons;
    // The dialog's layout sets its size from its contents, the prompt text among them.
    const QMargins margins =
        dialog.layout() != nullptr ? dialog.layout()->contentsMargins() : QMargins();
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        label->setWordWrap(true);
        const int oneLine = label->fontMetrics().horizontalAdvance(label->text());
        label->setMinimumWidth(
            qMax(qMin(oneLine, LongestLine), titleRoom - margins.left() - margins.right()));
    }
}

}  // namespace

std::string askInDialog(const TextPrompt& prompt, QWidget* owner) {
    QInputDialog dialog(owner);
    dialog.setObjectName("TextPrompt");
    dialog.setWindowTitle(qtText(shownTitle(prompt.title)));
    dialog.setInputMode(QInputDialog::TextInput);
    // The dialog makes its label the input line's buddy, which would read the "&" of
    // "&n filename" as an access key.
    dialog.setLabelText(qtText(prompt.text).replace('&', "&&"));
    dialog.setTextValue(qtText(prompt.defaultAnswer));
    fitToItsTexts(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().toStdString();
}

}  // namespace kolvane
