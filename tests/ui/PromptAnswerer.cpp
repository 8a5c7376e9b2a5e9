/*
 * Works through a list of answers to modal text prompts from timer callbacks, so a test can queue
 * them and then make the blocking call that opens the prompts. PromptAnswerer starts the chain;
 * onNextPrompt polls for the active prompt, records it and queues the search for its successor,
 * and answer types the keys and presses the button. The callbacks share ownership of the record,
 * so it stays valid even if the PromptAnswerer goes first.
 */
#include "tests/ui/PromptAnswerer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kolvane {
namespace {

// A prompt may still be on its way when the timer fires.
constexpr int Attempts = 500;

void answer(QInputDialog* dialog, const PromptAnswer& answer) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (answer.action == PromptAnswer::Action::Cancel) {
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        return;
    }
    auto* field = dialog->findChild<QLineEdit*>();
    if (answer.action == PromptAnswer::Action::Type) {
        field->clear();
        QTest::keyClicks(field, answer.typed);
    } else if (answer.action == PromptAnswer::Action::Press) {
        QTest::keyClicks(field, answer.typed, answer.modifiers);
    }
    // TakeDefault gets here with the field untouched.
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void onNextPrompt(std::shared_ptr<std::vector<SeenPrompt>> seen,
                  std::shared_ptr<std::vector<PromptAnswer>> answers, size_t next,
                  int attemptsLeft) {
    if (next == answers->size()) {
        return;
    }
    // The first look comes at once, later ones 10 ms apart. With 500 attempts that makes about
    // five seconds, after which the chain ends silently.
    QTimer::singleShot(attemptsLeft == Attempts ? 0 : 10, [=] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            if (attemptsLeft > 0) {
                onNextPrompt(seen, answers, next, attemptsLeft - 1);
            }
            return;
        }
        seen->push_back({dialog->windowTitle(), dialog->labelText(), dialog->textValue()});
        // The next prompt opens only once this one is answered, inside its own loop.
        onNextPrompt(seen, answers, next + 1, Attempts);
        answer(dialog, (*answers)[next]);
    });
}

}  // namespace

PromptAnswerer::PromptAnswerer() : seen_(std::make_shared<std::vector<SeenPrompt>>()) {}

void PromptAnswerer::answerNext(std::vector<PromptAnswer> answers) {
    seen_->clear();
    onNextPrompt(seen_, std::make_shared<std::vector<PromptAnswer>>(std::move(answers)), 0,
                 Attempts);
}

}  // namespace kolvane
