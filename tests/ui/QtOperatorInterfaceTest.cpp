// The run's dialog interface with real message boxes, answered by clicking their
// buttons or pressing keys on them, and the browser started for real.
#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/MainWindow.h"
#include "core/run/Messages.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"
#include "tests/ui/BoxAnswerer.h"
#include "ui/CreditsPanel.h"
#include "ui/QtOperatorInterface.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::TempFolder;

// Lets the box be a data column, which QFETCH reads back through the meta-type system. The macro
// must stand in the global namespace, so the type is named in full.
Q_DECLARE_METATYPE(kolvane::MessageBox)

class QtOperatorInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheRunsBoxes_data();
    void showsTheRunsBoxes();
    void keysOnTheBox_data();
    void keysOnTheBox();
    void boxWithoutTitleCarriesTheApplicationTitle();
    void showsTheControlsInABoxVisibly();
    void showsAndHidesTheRunsWindows();
    void showsTheRunsProgressAndKeepsDrawing();
    void runAnsweredInTheRealBoxes();
    void startsTheBrowserWithOneArgument();
    void browserThatCannotStart_data();
    void browserThatCannotStart();
};

// A row pairs a box built by the core with what the real box must show, the button to click and
// the answer the run must get back. The default button is a column apart from the clicked one, so
// a box that ignored the click and took its default would fail the rows where they differ.
void QtOperatorInterfaceTest::showsTheRunsBoxes_data() {
    QTest::addColumn<MessageBox>("box");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    QTest::addColumn<QMessageBox::StandardButton>("click");
    QTest::addColumn<MessageAnswer>("answer");

    const auto ok = QMessageBox::StandardButtons(QMessageBox::Ok);
    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    const auto yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QTest::newRow("setup first") << setupFirstMessage() << "Kolvane" << QMessageBox::NoIcon << ok
                                 << QMessageBox::Ok << QMessageBox::Ok << MessageAnswer::Ok;
    // The text holds "<OK>". QMessageBox guesses the format unless told otherwise, and text taken
    // for markup would lose such a tag, so the test also asks for Qt::PlainText.
    QTest::newRow("takes time, with <OK> as plain text")
        << takesTimeMessage() << "Kolvane" << QMessageBox::NoIcon << ok << QMessageBox::Ok
        << QMessageBox::Ok << MessageAnswer::Ok;
    QTest::newRow("files ready") << filesReadyMessage() << "Kolvane" << QMessageBox::NoIcon << ok
                                 << QMessageBox::Ok << QMessageBox::Ok << MessageAnswer::Ok;
    QTest::newRow("browser missing")
        << browserMissingMessage() << "Kolvane" << QMessageBox::NoIcon << ok << QMessageBox::Ok
        << QMessageBox::Ok << MessageAnswer::Ok;
    for (auto [name, click, answer] :
         {std::tuple{"index question: Yes", QMessageBox::Yes, MessageAnswer::Yes},
          std::tuple{"index question: No", QMessageBox::No, MessageAnswer::No},
          std::tuple{"index question: Cancel", QMessageBox::Cancel, MessageAnswer::Cancel}}) {
        QTest::newRow(name) << noIndexQuestion() << "Index Page Question" << QMessageBox::Critical
                            << yesNoCancel << QMessageBox::No << click << answer;
    }
    for (auto [name, click, answer] :
         {std::tuple{"preview: Yes", QMessageBox::Yes, MessageAnswer::Yes},
          std::tuple{"preview: No", QMessageBox::No, MessageAnswer::No}}) {
        QTest::newRow(name) << previewQuestion() << "Creation Ready" << QMessageBox::Question
                            << yesNo << QMessageBox::Yes << click << answer;
    }
}

void QtOperatorInterfaceTest::showsTheRunsBoxes() {
    QFETCH(MessageBox, box);
    QFETCH(QString, title);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    QFETCH(QMessageBox::StandardButton, click);
    QFETCH(MessageAnswer, answer);
    const RunWindows none;
    QtOperatorInterface boxes(none);
    BoxAnswerer answerer;

    // The click is queued first, since showMessage() returns only after the box has been answered.
    answerer.clickNext(click);
    const MessageAnswer answered = boxes.showMessage(box);

    QVERIFY(answerer.seen().seen);
    QCOMPARE(answered, answer);
    QCOMPARE(answerer.seen().title, title);
    QCOMPARE(answerer.seen().text, QString::fromStdString(box.text));
    QCOMPARE(answerer.seen().textFormat, Qt::PlainText);
    QCOMPARE(answerer.seen().icon, icon);
    QCOMPARE(answerer.seen().buttons, buttons);
    QCOMPARE(answerer.seen().defaultButton, defaultButton);
}

// Return goes to the default button and Escape to the button Qt treats as the way out: Cancel
// where there is one, No in a Yes/No box, and Ok when it stands alone. Escape on the preview
// question therefore answers No although its default is Yes.
void QtOperatorInterfaceTest::keysOnTheBox_data() {
    QTest::addColumn<MessageBox>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("Enter takes the default No")
        << noIndexQuestion() << int(Qt::Key_Return) << MessageAnswer::No;
    QTest::newRow("Escape on Yes/No/Cancel")
        << noIndexQuestion() << int(Qt::Key_Escape) << MessageAnswer::Cancel;
    QTest::newRow("Enter takes the default Yes")
        << previewQuestion() << int(Qt::Key_Return) << MessageAnswer::Yes;
    QTest::newRow("Escape on Yes/No")
        << previewQuestion() << int(Qt::Key_Escape) << MessageAnswer::No;
    QTest::newRow("Escape on OK") << filesReadyMessage() << int(Qt::Key_Escape)
                                  << MessageAnswer::Ok;
}

void QtOperatorInterfaceTest::keysOnTheBox() {
    QFETCH(MessageBox, box);
    QFETCH(int, key);
    QFETCH(MessageAnswer, answer);
    const RunWindows none;
    QtOperatorInterface boxes(none);
    BoxAnswerer answerer;

    answerer.pressOnNext(Qt::Key(key));

    QCOMPARE(boxes.showMessage(box), answer);
    QVERIFY(answerer.seen().seen);
}

void QtOperatorInterfaceTest::boxWithoutTitleCarriesTheApplicationTitle() {
    const RunWindows none;
    QtOperatorInterface boxes(none);
    BoxAnswerer answerer;
    // Only the text is set; the default buttons must give a box that Ok can answer. The tags must
    // come through as written.
    MessageBox box;
    box.text = "Some <b>text</b>";

    answerer.clickNext(QMessageBox::Ok);
    QCOMPARE(boxes.showMessage(box), MessageAnswer::Ok);

    QCOMPARE(answerer.seen().title, QString("Kolvane"));
    QCOMPARE(answerer.seen().text, QString("Some <b>text</b>"));
}

// The box's own lines stay lines; a path in it cannot start one.
void QtOperatorInterfaceTest::showsTheControlsInABoxVisibly() {
    const RunWindows none;
    QtOperatorInterface boxes(none);
    BoxAnswerer answerer;
    // The path carries an escape, a bell and a newline. They must show as \x1B, \x07 and \x0A,
    // while the newline between the heading and the path stays a real one. In the finished string
    // both newlines are the same byte, so the path's one has to be replaced before the message is
    // put together.
    MessageBox box =
        pagesFailedMessage({Status::failure("/srv/www/a\x1b]52;c;eA==\a\nb.html", "reason")});
    // Added straight to the finished text, past the message builder, so what is checked here is
    // the box's own treatment. \xc2\x9b is valid UTF-8 for the control character U+009B and \xff
    // is not valid UTF-8 at all; both come out byte by byte.
    box.text += "\n\x1b[2J\xc2\x9b\xff";

    answerer.clickNext(QMessageBox::Ok);
    QCOMPARE(boxes.showMessage(box), MessageAnswer::Ok);

    QCOMPARE(answerer.seen().text, QString::fromUtf8(PagesFailedText) +
                                       "\n/srv/www/a\\x1B]52;c;eA==\\x07\\x0Ab.html: reason"
                                       "\n\\x1B[2J\\xC2\\x9B\\xFF");
}

void QtOperatorInterfaceTest::showsAndHidesTheRunsWindows() {
    QWidget pageConfiguration;
    QWidget programConfiguration;
    CreditsPanel credits;
    // Shown first, so that hiding it is a visible change.
    pageConfiguration.show();
    const RunWindows runWindows{&pageConfiguration, &credits, &programConfiguration};
    QtOperatorInterface windows(runWindows);

    windows.hidePageConfiguration();
    QVERIFY(!pageConfiguration.isVisible());
    windows.showCreditsPanel();
    QVERIFY(credits.isVisible());
    QVERIFY(!programConfiguration.isVisible());
    windows.showProgramConfiguration();
    QVERIFY(programConfiguration.isVisible());
    QVERIFY(!pageConfiguration.isVisible());
}

// Finds the dialog by its object name among the visible top-level windows. A hidden dialog counts
// as gone, so null after the last area holds whether the dialog was closed or deleted.
QProgressDialog* runProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "RunProgress" && widget->isVisible()) {
            return qobject_cast<QProgressDialog*>(widget);
        }
    }
    return nullptr;
}

void QtOperatorInterfaceTest::showsTheRunsProgressAndKeepsDrawing() {
    const RunWindows runWindows;
    QtOperatorInterface windows(runWindows);
    bool delivered = false;
    // A zero timer fires only when events are processed. Nothing in this test runs an event loop,
    // so the flag can turn true only if areasFinished() does it.
    QTimer::singleShot(0, [&delivered] { delivered = true; });

    windows.areasFinished(3, 10);
    QProgressDialog* progress = runProgress();
    QVERIFY(progress != nullptr);
    QCOMPARE(progress->labelText(), QString("Area pages written: 3 of 10"));
    QCOMPARE(progress->value(), 3);
    QCOMPARE(progress->maximum(), 10);
    // Handling events lets clicks through as well; application modality keeps them from the other
    // windows while the run is under way.
    QCOMPARE(progress->windowModality(), Qt::ApplicationModal);
    // The call handed the waiting events to the windows.
    QVERIFY(delivered);

    windows.areasFinished(7, 10);
    QCOMPARE(runProgress(), progress);
    QCOMPARE(progress->labelText(), QString("Area pages written: 7 of 10"));
    windows.areasFinished(10, 10);
    QVERIFY(runProgress() == nullptr);
}

void QtOperatorInterfaceTest::runAnsweredInTheRealBoxes() {
    TempFolder folder;
    kolvane::test::TestBoard{.settings = {{"Real Boxes", "url", "mail", "site\\", "browser"}},
                             .areas = {{.name = "Games",
                                        .listPath = "games.bbs",
                                        .virtualPath = "/games/",
                                        .list = crlfLines({"CHESS.ZIP     A game of chess"})}}}
        .write(folder.path());
    // The main window creates its windows itself and calls this function with them, so the test
    // can have the real boxes built on those same windows.
    MainWindow main(folder.path(), [](const RunWindows& windows) {
        return std::make_unique<QtOperatorInterface>(windows);
    });
    main.show();
    main.runToolbarCommand("Start");
    QWidget* pageConfiguration = main.findChild<QWidget*>("Form4");
    BoxAnswerer answerer;

    // The whole run happens inside the click on Command1, so both answers are queued beforehand:
    // Ok for the notice that it takes time, No for the preview, which keeps "browser" from being
    // started.
    answerer.clickInTurn({QMessageBox::Ok, QMessageBox::No});
    QTest::mouseClick(pageConfiguration->findChild<QWidget*>("Command1"), Qt::LeftButton);

    QCOMPARE(answerer.seenInTurn().size(), size_t(2));
    QCOMPARE(answerer.seenInTurn()[0].title, QString("Kolvane"));
    QCOMPARE(answerer.seenInTurn()[0].text, QString::fromUtf8(TakesTimeText));
    QCOMPARE(answerer.seenInTurn()[1].title, QString("Creation Ready"));
    QCOMPARE(answerer.seenInTurn()[1].text, QString::fromUtf8(PreviewQuestionText));
    QVERIFY(!pageConfiguration->isVisible());
    QVERIFY(folder.read("site/001.html").starts_with("<HTML><TITLE>Real Boxes</title>"));
    QVERIFY(folder.exists("site/idxfilebase.html"));
}

void QtOperatorInterfaceTest::startsTheBrowserWithOneArgument() {
    TempFolder folder;
    const std::filesystem::path browser = folder / "browser";
    const std::filesystem::path seen = folder / "seen";
    // The script records its argument count and arguments, with a bar after each item, in a side
    // file and renames that when it is complete. The test waits for the final name, so it cannot
    // read a half-written record.
    folder.write("browser", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + seen.string() +
                                ".part\"\nmv \"" + seen.string() + ".part\" \"" + seen.string() +
                                "\"\n");
    // Without the execute permission the script could not be started.
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    const RunWindows none;
    QtOperatorInterface interface(none);
    // The space in "my site" is the point: a command line split at spaces would pass two arguments
    // and record a 2 in front.
    const std::string page = (folder.path() / "my site" / "idxfilebase.html").string();

    const Status started = interface.startBrowser(browser.string(), page);

    QVERIFY2(started.isOk(), started.message().c_str());
    // The script runs as a process of its own, so its file may appear only after startBrowser()
    // has returned.
    QTRY_VERIFY(folder.exists("seen"));
    QCOMPARE(folder.read("seen"), "1|" + page + "|");
}

void QtOperatorInterfaceTest::browserThatCannotStart_data() {
    QTest::addColumn<std::string>("program");
    QTest::newRow("no such file") << std::string("/nonexistent/browser");
    QTest::newRow("not on the path") << std::string("no-such-browser-anywhere");
    QTest::newRow("empty path") << std::string();
    // Backslashes and spaces must come back from what() as they were stored.
    QTest::newRow("stored with backslashes")
        << std::string("C:\\Program Files\\Internet Explorer\\Iexplore.exe");
}

void QtOperatorInterfaceTest::browserThatCannotStart() {
    QFETCH(std::string, program);
    const RunWindows none;
    QtOperatorInterface interface(none);

    const Status started = interface.startBrowser(program, "/tmp/idxfilebase.html");

    QVERIFY(!started.isOk());
    QCOMPARE(started.what(), program);
    // The wording depends on the cause, so only its presence is checked.
    QVERIFY(!started.reason().empty());
}

QTEST_MAIN(QtOperatorInterfaceTest)
#include "QtOperatorInterfaceTest.moc"
