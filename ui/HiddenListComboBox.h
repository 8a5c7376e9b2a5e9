// A one-line editable field over an item list that is never shown: the field shows one
// item at a time, chosen by the program, and whatever is typed there stays in the
// field and never joins the items.
#pragma once

#include <QComboBox>

namespace kolvane {

class HiddenListComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit HiddenListComboBox(QWidget* owner);

    void showPopup() override;
};

}  // namespace kolvane
