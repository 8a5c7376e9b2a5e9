// Alt with a character, pressed in the text fields of the whole program: an access key
// does its command, any other does nothing, and no field takes it as typing.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/TempFolder.h"
#include "tests/ui/PromptAnswerer.h"
#include "tests/ui/TestProgram.h"

using namespace kolvane;
using kolvane::test::TempFolder;

namespace {

// Declared as the flags type, not the single enum value, because QtTest checks that a value
// streamed into a row has exactly its column's type.
const Qt::KeyboardModifiers Alt(Qt::AltModifier);

// The line a field types into: a text field itself, or the line of an editable list.
QLineEdit* lineOf(QWidget* field) {
    // lineEdit() is null for a combo box that is not editable, and a widget that is neither kind
    // gives null from the second cast, so callers must name a field that takes text.
    if (auto* list = qobject_cast<QComboBox*>(field)) {
        return list->lineEdit();
    }
    return qobject_cast<QLineEdit*>(field);
}

// Takes a snapshot that tests compare before and after a key press. It is sorted because
// topLevelWidgets() promises no order; windows are told apart by object name alone.
QStringList visibleWindows() {
    QStringList names;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            names.append(window->objectName());
        }
    }
    names.sort();
    return names;
}

// Opens `window` by its toolbar button and puts the focus into `field`, as a click would.
QLineEdit* focusField(TestProgram& program, const QString& toolbar, const QString& window,
                      const QString& field) {
    program.clickToolbar(toolbar);
    QWidget* shown = program.window(qPrintable(window));
    shown->activateWindow();
    // A widget has the keyboard focus only while its window is active. Going on without activation
    // would send the keys elsewhere, so the run is aborted with the window's name.
    if (!QTest::qWaitForWindowActive(shown)) {
        qFatal("%s did not become active", qPrintable(window));
    }
    QLineEdit* line = lineOf(program.control(qPrintable(window), qPrintable(field)));
    line->setFocus(Qt::MouseFocusReason);
    return line;
}

}  // namespace

// Presses keys in the running program and checks what they changed. QtTest calls the private slots
// in order; a slot ending in _data fills the table for the test of the same name, which then runs
// once per row. Each run builds its own program on a fresh temporary folder, so no settings or
// open windows carry over from one row to the next.
class AccessKeysTest : public QObject {
    Q_OBJECT

private slots:
    void unknownKeysLeaveFieldsAlone_data();
    void unknownKeysLeaveFieldsAlone();
    void accessKeysStillWorkFromAField_data();
    void accessKeysStillWorkFromAField();
    void unknownKeysLeaveThePromptAlone();
    void accessKeysOfOwnedToolWindows_data();
    void accessKeysOfOwnedToolWindows();
};

// Each row names the toolbar button that opens a window, a field in it, and the characters to
// press there one after another with the same modifiers.
void AccessKeysTest::unknownKeysLeaveFieldsAlone_data() {
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    const Qt::KeyboardModifiers shiftAlt = Qt::AltModifier | Qt::ShiftModifier;
    QTest::newRow("site name, the letter of the main window's Quit") << "Program"
                                                                     << "ProgramConfigWindow"
                                                                     << "Text1"
                                                                     << "q" << Alt;
    QTest::newRow("site URL, a digit") << "Program"
                                       << "ProgramConfigWindow"
                                       << "Text2"
                                       << "1" << Alt;
    QTest::newRow("mail, signs") << "Program"
                                 << "ProgramConfigWindow"
                                 << "Text3"
                                 << ".@/" << Alt;
    // The X is upper case because Shift remains when the test later drops Alt, and the field is
    // then expected to end in exactly this text.
    QTest::newRow("web root, with Shift") << "Program"
                                          << "ProgramConfigWindow"
                                          << "Text4"
                                          << "X" << shiftAlt;
    QTest::newRow("browser, the letter of another window's key") << "Program"
                                                                 << "ProgramConfigWindow"
                                                                 << "Text5"
                                                                 << "s" << Alt;
    QTest::newRow("list path") << "Area"
                               << "Form3"
                               << "Combo2"
                               << "q" << Alt;
    QTest::newRow("virtual path") << "Area"
                                  << "Form3"
                                  << "Combo3"
                                  << "z" << Alt;
    QTest::newRow("picture") << "Start"
                             << "Form4"
                             << "Text1"
                             << "p" << Alt;
    QTest::newRow("logo") << "Start"
                          << "Form4"
                          << "Text2"
                          << "l" << Alt;
}

void AccessKeysTest::unknownKeysLeaveFieldsAlone() {
    QFETCH(QString, toolbar);
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TempFolder folder;
    TestProgram program(folder.path());
    QLineEdit* line = focusField(program, toolbar, window, field);
    // setText() leaves the cursor at the end with nothing selected, so later typing appends: "q"
    // gives "typedq".
    line->setText("typed");
    // Taken after the field's window has opened, so that window belongs to the expected set.
    const QStringList windows = visibleWindows();
    QSignalSpy quit(&program.main(), &MainWindow::quitRequested);

    // Sent to the focus widget, as real typing is. An editable combo box holds the focus on behalf
    // of its line and passes the keys on to it.
    QTest::keyClicks(QApplication::focusWidget(), keys, modifiers);

    QCOMPARE(line->text(), "typed");
    QVERIFY(line->hasFocus());
    // No menu of the main window opened, no window came or went.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(visibleWindows(), windows);
    QCOMPARE(quit.count(), 0);
    QVERIFY(program.ui().record.boxes.empty());
    // Without Alt the same keys type.
    QTest::keyClicks(QApplication::focusWidget(), keys, modifiers & ~Qt::AltModifier);
    // Shows that the keys do reach the field, so the unchanged text above comes from Alt and not
    // from key presses that went nowhere.
    QCOMPARE(line->text(), "typed" + keys);
}

void AccessKeysTest::accessKeysStillWorkFromAField_data() {
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<Qt::Key>("key");
    // False where the key's command closes the window that holds the field.
    QTest::addColumn<bool>("windowStays");
    QTest::addColumn<QString>("opened");  // a window that the key opens; empty: none

    QTest::newRow("Browse") << "Program"
                            << "ProgramConfigWindow"
                            << "Text5" << Qt::Key_B << true << "BrowserPicker";
    QTest::newRow("Cancel") << "Start"
                            << "Form4"
                            << "Text1" << Qt::Key_C << false << "";
    QTest::newRow("Close") << "Area"
                           << "Form3"
                           << "Combo2" << Qt::Key_C << false << "";
}

// The counterpart of the test above: the key must carry out its command, and the field's text must
// still stay as it was.
void AccessKeysTest::accessKeysStillWorkFromAField() {
    QFETCH(QString, toolbar);
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(Qt::Key, key);
    QFETCH(bool, windowStays);
    QFETCH(QString, opened);
    TempFolder folder;
    TestProgram program(folder.path());
    QLineEdit* line = focusField(program, toolbar, window, field);
    line->setText("typed");

    QTest::keyClick(QApplication::focusWidget(), key, Alt);

    QCOMPARE(line->text(), "typed");
    // Polled, so that a command that takes effect only after further events are handled still
    // counts.
    QTRY_COMPARE(program.window(qPrintable(window))->isVisible(), windowStays);
    if (!opened.isEmpty()) {
        // findChild searches the main window's whole object tree, so it also finds a child that is
        // a window of its own. The null check comes first because the next line uses the pointer.
        auto* other = program.main().findChild<QWidget*>(opened);
        QVERIFY(other != nullptr);
        QVERIFY(other->isVisible());
    }
}

void AccessKeysTest::unknownKeysLeaveThePromptAlone() {
    TempFolder folder;
    TestProgram program(folder.path());
    program.clickToolbar("Area");
    PromptAnswerer answerer;
    // Queued before the click, since the checks right after click() expect the prompts to be over
    // by then. The first item presses Alt with q and n; the other three take the defaults.
    answerer.answerNext({PromptAnswer::press("qn", Alt), PromptAnswer::takeDefault(),
                         PromptAnswer::takeDefault(), PromptAnswer::takeDefault()});

    program.control<QAbstractButton>("Form3", "Command1")->click();

    QCOMPARE(answerer.seen().size(), size_t{4});
    auto* areas = program.control<QComboBox>("Form3", "Combo1");
    QCOMPARE(areas->count(), 1);
    // Only the ending is compared, so what the entry shows before the default name does not
    // matter.
    QVERIFY2(areas->itemText(0).endsWith(" New Area"), qPrintable(areas->itemText(0)));
}

void AccessKeysTest::accessKeysOfOwnedToolWindows_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<Qt::Key>("key");
    // The first word selects the check, and the rest is an object name: "focus CaseChoice" expects
    // the widget CaseChoice to have the focus.
    QTest::addColumn<QString>("effect");  // "hidden", or what has the focus or was ticked

    // Opened from the Area Configuration window, whose keys it must not reach.
    QTest::newRow("List Reading, a label's key")
        << "ListReadingWindow" << Qt::Key_F << "focus FilesFolder";
    // "&Case:" and "&Close": the first press goes to the first of them, pressing nothing.
    QTest::newRow("List Reading, a key of two")
        << "ListReadingWindow" << Qt::Key_C << "focus CaseChoice";
    // The letter belongs to the owner window's command, so here it must neither bring up a prompt
    // nor change which window is active.
    QTest::newRow("List Reading, the Area window's Add area")
        << "ListReadingWindow" << Qt::Key_A << "nothing";
    QTest::newRow("Site Extras, a check box")
        << "SiteExtrasWindow" << Qt::Key_T << "ticked CheckTotals";
    QTest::newRow("Site Extras, Close") << "SiteExtrasWindow" << Qt::Key_C << "hidden";
}

void AccessKeysTest::accessKeysOfOwnedToolWindows() {
    QFETCH(QString, window);
    QFETCH(Qt::Key, key);
    QFETCH(QString, effect);
    TempFolder folder;
    TestProgram program(folder.path());
    // The two windows open in different ways: List Reading by a button in the Area window, Site
    // Extras through the main window's menu, by the keys C and then E.
    if (window == "ListReadingWindow") {
        program.clickToolbar("Area");
        program.control<QAbstractButton>("Form3", "ReadingButton")->click();
    } else {
        program.chooseMenu(Qt::Key_C, Qt::Key_E);
    }
    auto* shown = program.main().findChild<QWidget*>(window);
    QVERIFY(shown != nullptr);
    // A tool window counts as active while its owner is; the keys go to the one the
    // operator works in.
    shown->activateWindow();
    // Must hold before the snapshot and the key press; otherwise the key could go to the owner
    // window and the row would test the wrong one.
    QTRY_COMPARE(QApplication::activeWindow(), shown);
    const QStringList windows = visibleWindows();
    PromptAnswerer answerer;
    // No prompt is expected. The cancel stands ready so that one raised by a wrongly routed key is
    // answered, and seen() then reports it.
    answerer.answerNext({PromptAnswer::cancel()});

    QTest::keyClick(QApplication::focusWidget(), key, Alt);

    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(answerer.seen().empty());
    if (effect == "hidden") {
        QTRY_VERIFY(!shown->isVisible());
        // Only the tool window may be gone. Removing its name from the earlier snapshot gives the
        // expected set, so an owner that closed along with it fails the comparison.
        QStringList others = windows;
        others.removeOne(window);
        QCOMPARE(visibleWindows(), others);
        return;
    }
    QCOMPARE(visibleWindows(), windows);
    // Takes everything after the first blank: "ticked CheckTotals" gives "CheckTotals", and
    // "nothing" gives an empty string, which its branch does not use.
    const QString control = effect.section(' ', 1);
    if (effect == "nothing") {
        QCOMPARE(QApplication::activeWindow(), shown);
    } else if (effect.startsWith("focus")) {
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
    } else {
        // Reached by the "ticked" rows, since the other effects are dealt with above.
        QVERIFY(program.main().findChild<QAbstractButton*>(control)->isChecked());
    }
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(AccessKeysTest)
#include "AccessKeysTest.moc"
