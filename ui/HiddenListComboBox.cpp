#include "HiddenListComboBox.h"

namespace kolvane {

HiddenListComboBox::HiddenListComboBox(QWidget* owner) : QComboBox(owner) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setStyleSheet("QComboBox::drop-down { width: 0px; border: none; }");
}

void HiddenListComboBox::showPopup() {}

}  // namespace kolvane
