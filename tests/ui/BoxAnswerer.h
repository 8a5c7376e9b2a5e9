// Answers the next real message box without blocking the test: a zero-delay timer,
// queued before the box opens, finds the modal box, records what it shows and clicks
// one of its buttons (or presses a key on it).
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

namespace kolvane {

struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class BoxAnswerer {
public:
    BoxAnswerer();

    void clickNext(QMessageBox::StandardButton button);
    void pressOnNext(Qt::Key key);

    // What the last answered box showed.
    const SeenBox& seen() const { return *seen_; }

private:
    std::shared_ptr<SeenBox> seen_;
};

}  // namespace kolvane
