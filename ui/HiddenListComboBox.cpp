#include "HiddenListComboBox.h"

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

void HiddenListComboBox::showPopup() {}

}  // namespace kolvane
