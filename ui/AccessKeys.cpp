#include "ui/AccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QWidget>

namespace kolvane {
namespace {

bool isAltCharacter(const QKeyEvent& key) {
    // Ctrl with Alt is AltGr on some systems, which types characters of its own.
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
           !key.text().isEmpty() && key.text().front().isPrint();
}

// Qt hands the keys of an owned tool window to its owner's shortcuts, the main window's
// menu bar, and none to the tool window's own access keys; such a window takes its
// access keys here.
QWidget* ownedToolWindow(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    QWidget* window = widget != nullptr ? widget->window() : QApplication::activeWindow();
    const bool owned =
        window != nullptr && window->windowType() == Qt::Tool && window->parentWidget() != nullptr;
    return owned ? window : nullptr;
}

bool hasAccessKey(const QString& caption, Qt::Key key) {
    const QKeySequence accessKey = QKeySequence::mnemonic(caption);
    return !accessKey.isEmpty() && accessKey[0].key() == key;
}

bool usable(const QWidget* control, const QWidget* window) {
    return control != nullptr && control->isVisibleTo(window) && control->isEnabled();
}

// What Qt does for an access key: a button is pressed, a label's control gets the focus
// (and is pressed when it is a button). A key that several controls have moves the focus
// on among them and presses nothing; one that `window` does not have does nothing.
void useAccessKey(QWidget* window, Qt::Key key) {
    QList<QWidget*> targets;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QWidget* target = nullptr;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            target = hasAccessKey(button->text(), key) ? button : nullptr;
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            target = hasAccessKey(label->text(), key) ? label->buddy() : nullptr;
        }
        if (usable(target, window)) {
            targets.append(target);
        }
    }
    if (targets.isEmpty()) {
        return;
    }
    const qsizetype focused = targets.indexOf(QApplication::focusWidget());
    QWidget* target = targets[(focused + 1) % targets.size()];
    target->setFocus(Qt::ShortcutFocusReason);
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (button != nullptr && targets.size() == 1) {
        button->click();
    }
}

// Access keys are shortcuts and are taken before the key press reaches a control; a
// press that still carries Alt and a character is one that no access key wanted.
class UnknownAccessKeys : public QObject {
public:
    explicit UnknownAccessKeys(QObject* application) : QObject(application) { setObjectName(Name); }

    static constexpr const char* Name = "UnknownAccessKeys";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if (!shortcut && event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isAltCharacter(*key)) {
            return false;
        }
        QWidget* toolWindow = ownedToolWindow(watched);
        if (shortcut) {
            // Taken as a key press, so that the owner's shortcuts do not see it.
            if (toolWindow != nullptr) {
                key->accept();
                return true;
            }
            return false;
        }
        if (toolWindow != nullptr) {
            useAccessKey(toolWindow, static_cast<Qt::Key>(key->key()));
        }
        return true;
    }
};

}  // namespace

void ignoreUnknownAccessKeys(QCoreApplication& application) {
    if (application.findChild<QObject*>(UnknownAccessKeys::Name, Qt::FindDirectChildrenOnly) !=
        nullptr) {
        return;
    }
    application.installEventFilter(new UnknownAccessKeys(&application));
}

}  // namespace kolvane
