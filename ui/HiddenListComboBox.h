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

protected:
    // Neither the arrow keys nor the wheel step through the hidden items.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace kolvane
