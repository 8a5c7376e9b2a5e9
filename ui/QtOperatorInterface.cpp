/*
 * Turns the run's requests to the operator into Qt dialogs, window calls and a browser process. A
 * message box is translated on the way in, from the program's enums to Qt's, and its pressed
 * button is translated back by answerOf(). The window calls go through the shared RunWindows,
 * whose pointers are read at each call, so they may be filled in after this object is made. Text
 * prompts and progress are handed on to askInDialog() and RunProgress.
 */
#include "ui/QtOperatorInterface.h"

#include <QMessageBox>
#include <QProcess>

#include "core/text/ShownText.h"
#include "ui/CreditsPanel.h"
#include "ui/TextPromptDialog.h"
#include "ui/WindowLook.h"

namespace kolvane {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        // Leaves the switch for the shared return below, as the Ok cases of the following
        // functions do; without a default label the compiler can warn when an enumerator is not
        // handled.
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton qtButton(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Yes:
            return QMessageBox::Yes;
        case MessageAnswer::No:
            return QMessageBox::No;
        case MessageAnswer::Cancel:
            return QMessageBox::Cancel;
        case MessageAnswer::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// A box closed without a button takes the branch that does not lead on.
MessageAnswer answerOf(QMessageBox::StandardButton button, MessageButtons buttons) {
    switch (button) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        default:
            break;
    }
    // Reached only when no known button was pressed: a Yes/No box then answers No, a Yes/No/Cancel
    // box Cancel, and an Ok box has nothing but Ok to give.
    switch (buttons) {
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return MessageAnswer::Ok;
}

}  // namespace

// Keeps a reference, not a copy, so windows entered later are seen here.
QtOperatorInterface::QtOperatorInterface(const RunWindows& windows) : windows_(windows) {}

MessageAnswer QtOperatorInterface::showMessage(const MessageBox& box) {
    QMessageBox dialog;
    dialog.setObjectName("MessageBox");
    dialog.setWindowTitle(qtText(shownTitle(box.title)));
    // The texts hold "<OK>", which must not be read as markup.
    dialog.setTextFormat(Qt::PlainText);
    dialog.setText(qtText(shownLines(box.text)));
    dialog.setIcon(qtIcon(box.icon));
    dialog.setStandardButtons(qtButtons(box.buttons));
    // Set after the standard buttons, since the default must be one that the box already has.
    dialog.setDefaultButton(qtButton(box.defaultAnswer));
    dialog.exec();
    // standardButton() gives NoButton when the pressed button is not a standard one, and
    // answerOf() then decides by the set of buttons.
    return answerOf(dialog.standardButton(dialog.clickedButton()), box.buttons);
}

std::string QtOperatorInterface::askText(const TextPrompt& prompt) {
    return askInDialog(prompt, windows_.areaConfiguration);
}

void QtOperatorInterface::hidePageConfiguration() {
    windows_.pageConfiguration->hide();
}

void QtOperatorInterface::showCreditsPanel() {
    windows_.creditsPanel->bringForward();
}

void QtOperatorInterface::showProgramConfiguration() {
    showWindow(windows_.programConfiguration);
}

Status QtOperatorInterface::startBrowser(const std::string& program, const std::string& argument) {
    QProcess browser;
    browser.setProgram(qtText(program));
    // The argument travels as one list entry, so spaces in it do not split it into several.
    browser.setArguments({qtText(argument)});
    // Success means that the process was started; the call does not wait for the browser to end,
    // and the browser outlives this QProcess object.
    if (browser.startDetached()) {
        return Status::ok();
    }
    return Status::failure(program, browser.errorString().toStdString());
}

void QtOperatorInterface::areasFinished(int finished, int all) {
    progress_.show(finished, all);
}

}  // namespace kolvane
