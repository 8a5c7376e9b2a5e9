// Answers real message boxes without blocking the test: a zero-delay timer, queued
// before the first box opens, finds each modal box in turn, records what it shows and
// clicks one of its buttons (or presses a key on it).
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <vector>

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

    void clickNext(QMessageBox::StandardButton button) { clickInTurn({button}); }
    // The next boxes, one button each, in the order they come up.
    void clickInTurn(const std::vector<QMessageBox::StandardButton>& buttons);
    void pressOnNext(Qt::Key key);

    // What the last answered box showed; not seen while none was answered.
    SeenBox seen() const;
    // Every answered box, in turn.
    const std::vector<SeenBox>& seenInTurn() const;

    struct Script;

private:
    std::shared_ptr<Script> script_;
};

}  // namespace kolvane
