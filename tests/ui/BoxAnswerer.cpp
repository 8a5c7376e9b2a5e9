#include "BoxAnswerer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kolvane {
namespace {

// The box may still be on its way when the timer first fires.
constexpr int Attempts = 500;

void onNextBox(std::shared_ptr<SeenBox> seen, std::function<void(QMessageBox*)> answer,
               int attemptsLeft) {
    QTimer::singleShot(attemptsLeft == Attempts ? 0 : 10, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            if (attemptsLeft > 0) {
                onNextBox(seen, answer, attemptsLeft - 1);
            }
            return;
        }
        *seen = SeenBox{true,
                        box->windowTitle(),
                        box->text(),
                        box->textFormat(),
                        box->icon(),
                        box->standardButtons(),
                        box->standardButton(box->defaultButton())};
        answer(box);
    });
}

}  // namespace

BoxAnswerer::BoxAnswerer() : seen_(std::make_shared<SeenBox>()) {}

void BoxAnswerer::clickNext(QMessageBox::StandardButton button) {
    *seen_ = SeenBox();
    onNextBox(
        seen_,
        [button](QMessageBox* box) {
            QAbstractButton* target = box->button(button);
            if (target == nullptr) {
                qWarning("the box has no such button; closing it");
                box->done(0);
                return;
            }
            QTest::mouseClick(target, Qt::LeftButton);
        },
        Attempts);
}

void BoxAnswerer::pressOnNext(Qt::Key key) {
    *seen_ = SeenBox();
    onNextBox(
        seen_, [key](QMessageBox* box) { QTest::keyClick(box, key); }, Attempts);
}

}  // namespace kolvane
