// The desktop program's text prompt, answered through its real dialog.
#include <QTest>

#include "tests/ui/PromptAnswerer.h"
#include "ui/TextPromptDialog.h"

using namespace kolvane;

// Qt Test pairs answer() with answer_data() by the suffix and runs it once for each row. Both
// tests queue the answer first, call askInDialog(), then read from the PromptAnswerer what the
// dialog showed.
class TextPromptDialogTest : public QObject {
    Q_OBJECT

private slots:
    void answer_data();
    void answer();
    void promptWithoutTitleCarriesTheApplicationTitle();
};

void TextPromptDialogTest::answer_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    using Action = PromptAnswer::Action;
    QTest::newRow("OK on the default") << int(Action::TakeDefault) << ""
                                       << "c:\\files.bbs";
    QTest::newRow("typed and OK") << int(Action::Type) << "d:\\bbs\\list"
                                  << "d:\\bbs\\list";
    // An emptied field and Cancel both come back as an empty string, so the returned text alone
    // does not tell them apart.
    QTest::newRow("OK on an empty field") << int(Action::Type) << ""
                                          << "";
    QTest::newRow("Cancel") << int(Action::Cancel) << ""
                            << "";
}

void TextPromptDialogTest::answer() {
    QFETCH(int, action);
    QFETCH(QString, typed);
    PromptAnswerer answerer;
    // Queued before the question, because askInDialog() returns only when it has its answer.
    answerer.answerNext({PromptAnswer{PromptAnswer::Action(action), typed, {}}});

    const std::string answer =
        askInDialog({MessageId::Unnamed, "Enter The phisical path &n filename:", "Create New Area",
                     "c:\\files.bbs"},
                    nullptr);

    QTEST(QString::fromStdString(answer), "expected");
    // The count goes first: a failed QCOMPARE leaves the function, so seen()[0] is not read from
    // an empty list.
    QCOMPARE(answerer.seen().size(), size_t{1});
    QCOMPARE(answerer.seen()[0].title, "Create New Area");
    QCOMPARE(answerer.seen()[0].field, "c:\\files.bbs");
    // The ampersand is shown, not taken as an access key.
    QCOMPARE(answerer.seen()[0].label, "Enter The phisical path &&n filename:");
}

void TextPromptDialogTest::promptWithoutTitleCarriesTheApplicationTitle() {
    PromptAnswerer answerer;
    answerer.answerNext({PromptAnswer::cancel()});
    // The answer is dropped; this test looks only at the title.
    std::ignore = askInDialog({MessageId::Unnamed, "Text", "", ""}, nullptr);
    QCOMPARE(answerer.seen().size(), size_t{1});
    QCOMPARE(answerer.seen()[0].title, "Kolvane");
}

QTEST_MAIN(TextPromptDialogTest)
#include "TextPromptDialogTest.moc"
