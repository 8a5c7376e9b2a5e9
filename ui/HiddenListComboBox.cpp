/*
 * Turns an editable combo box into a plain field by emptying its popup and dropping the input that
 * would change the current item.
 */
#include "ui/HiddenListComboBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace kolvane {

HiddenListComboBox::HiddenListComboBox(QWidget* owner) : QComboBox(owner) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Drawn as a plain field: no arrow, and the text runs to the right edge.
    setStyleSheet(
        "QComboBox { padding-right: 0px; }"
        " QComboBox::drop-down { width: 0px; border: 0px; }"
        " QComboBox::down-arrow { width: 0px; height: 0px; }");
}

// Empty, so a click or key that asks for the list opens nothing.
void HiddenListComboBox::showPopup() {}

void HiddenListComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Ignored, the key goes on to the parent widget.
            event->ignore();
            return;
        default:
            QComboBox::keyPressEvent(event);
    }
}

void HiddenListComboBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

}  // namespace kolvane
