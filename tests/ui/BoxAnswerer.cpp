/*
 * Plays the person at a modal message box. A call installs a fresh script of answers, and a chain
 * of single-shot timers then polls the active modal widget until a box is visible, records it and
 * runs the next answer. The call has to come before the code that opens the box, because the box's
 * own event loop fires the timers. Pending timers share ownership of the script, so it stays alive
 * while one is queued.
 */
#include "tests/ui/BoxAnswerer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kolvane {

struct BoxAnswerer::Script {
    std::vector<std::function<void(QMessageBox*)>> answers;
    size_t next = 0;
    std::vector<SeenBox> seen;
};

namespace {

// A box may still be on its way when the timer fires.
constexpr int Attempts = 500;

// The first try runs at once and later ones 10 ms apart, so 500 retries wait about five seconds
// for each box before giving up without a record.
void answerWhenShown(const std::shared_ptr<BoxAnswerer::Script>& script, int attemptsLeft) {
    QTimer::singleShot(attemptsLeft == Attempts ? 0 : 10, [script, attemptsLeft] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            if (attemptsLeft > 0) {
                answerWhenShown(script, attemptsLeft - 1);
            }
            return;
        }
        // Recorded before the answer runs, because the answer can close the box.
        script->seen.push_back(SeenBox{true, box->windowTitle(), box->text(), box->textFormat(),
                                       box->icon(), box->standardButtons(),
                                       box->standardButton(box->defaultButton())});
        script->answers[script->next++](box);
        if (script->next < script->answers.size()) {
            answerWhenShown(script, Attempts);
        }
    });
}

}  // namespace

BoxAnswerer::BoxAnswerer() : script_(std::make_shared<Script>()) {}

void BoxAnswerer::clickInTurn(const std::vector<QMessageBox::StandardButton>& buttons) {
    script_ = std::make_shared<Script>();
    for (QMessageBox::StandardButton button : buttons) {
        script_->answers.push_back([button](QMessageBox* box) {
            QAbstractButton* target = box->button(button);
            if (target == nullptr) {
                qWarning("the box has no such button; closing it");
                // Ends the box's event loop, so the test goes on instead of hanging.
                box->done(0);
                return;
            }
            QTest::mouseClick(target, Qt::LeftButton);
        });
    }
    answerWhenShown(script_, Attempts);
}

void BoxAnswerer::pressOnNext(Qt::Key key) {
    script_ = std::make_shared<Script>();
    script_->answers.push_back([key](QMessageBox* box) { QTest::keyClick(box, key); });
    answerWhenShown(script_, Attempts);
}

SeenBox BoxAnswerer::seen() const {
    return script_->seen.empty() ? SeenBox() : script_->seen.back();
}

const std::vector<SeenBox>& BoxAnswerer::seenInTurn() const {
    return script_->seen;
}

}  // namespace kolvane
