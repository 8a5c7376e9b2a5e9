// The commands of the main window's menu bar and toolbar.
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include "core/run/Messages.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/TestProgram.h"
#include "ui/AboutWindow.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::TempFolder;

// Drives the main window by toolbar clicks, menu keys and direct calls of runToolbarCommand, then
// checks which windows appear, which browser starts and message boxes were recorded, and whether
// quitRequested was emitted. A slot ending in _data fills the table for the slot of the same name,
// which Qt Test then runs once per row. Each run builds a fresh TempFolder and a TestProgram on
// its path, so rows share no state. Where a test needs a settings file, it writes it before the
// program is constructed.
class MainWindowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void toolbarOpensItsWindow_data();
    void toolbarOpensItsWindow();
    void menuOpensItsWindow_data();
    void menuOpensItsWindow();
    void toolbarDispatchesByExactCaption_data();
    void toolbarDispatchesByExactCaption();
    void commandForAnOpenWindowLeavesItAsItIs();
    void aboutWindowIsOneAtATimeAndMadeAnewAfterClosing();
    void helpStartsTheBrowserOnTheHelpPage_data();
    void helpStartsTheBrowserOnTheHelpPage();
    void helpWithoutBrowserSaysSoAndShowsTheSettings();
    void quitEndsWithoutSaving_data();
    void quitEndsWithoutSaving();
};

// The second column holds the name that TestProgram::window() looks up, not a title the operator
// reads.
void MainWindowCommandsTest::toolbarOpensItsWindow_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("window");
    QTest::newRow("Program") << "Program"
                             << "ProgramConfigWindow";
    QTest::newRow("Area") << "Area"
                          << "Form3";
    QTest::newRow("Start") << "Start"
                           << "Form4";
    QTest::newRow("About") << "About"
                           << "AboutWindow";
}

void MainWindowCommandsTest::toolbarOpensItsWindow() {
    QFETCH(QString, caption);
    QFETCH(QString, window);
    TempFolder folder;
    // Declared after the folder, so it is destroyed first and the folder outlives the program that
    // uses it.
    TestProgram program(folder.path());

    program.clickToolbar(caption);

    QWidget* shown = program.window(qPrintable(window));
    QVERIFY(shown != nullptr);
    QVERIFY(shown->isVisible());
    // Not being modal matters as much as being visible: the main window must stay enabled so that
    // further commands can be given while this one is open.
    QVERIFY(!shown->isModal());
    QVERIFY(program.main().isEnabled());
}

void MainWindowCommandsTest::menuOpensItsWindow_data() {
    QTest::addColumn<int>("topLevelKey");
    QTest::addColumn<int>("entryKey");
    QTest::addColumn<QString>("window");
    QTest::newRow("Configuration, Program Settings")
        << int(Qt::Key_C) << int(Qt::Key_P) << "ProgramConfigWindow";
    QTest::newRow("Configuration, Areabase") << int(Qt::Key_C) << int(Qt::Key_A) << "Form3";
    QTest::newRow("Configuration, Site Extras")
        << int(Qt::Key_C) << int(Qt::Key_E) << "SiteExtrasWindow";
    // Start is reached by its top-level key alone, so Key_unknown fills the entry column.
    QTest::newRow("Start") << int(Qt::Key_S) << int(Qt::Key_unknown) << "Form4";
    QTest::newRow("Help, About") << int(Qt::Key_H) << int(Qt::Key_A) << "AboutWindow";
}

void MainWindowCommandsTest::menuOpensItsWindow() {
    QFETCH(int, topLevelKey);
    QFETCH(int, entryKey);
    QFETCH(QString, window);
    TempFolder folder;
    TestProgram program(folder.path());

    // The table carries the keys as int, so they are cast back to Qt::Key here.
    program.chooseMenu(Qt::Key(topLevelKey), Qt::Key(entryKey));

    QWidget* shown = program.window(qPrintable(window));
    QVERIFY(shown != nullptr);
    // Polls while running the event loop, because the window may become visible only after
    // chooseMenu has returned.
    QTRY_VERIFY(shown->isVisible());
}

// The first row is the control case that must open a window. The others differ from a caption in
// case or wording, or are empty, and expect "", meaning that nothing opens.
void MainWindowCommandsTest::toolbarDispatchesByExactCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("window");
    QTest::newRow("caption") << "Program"
                             << "ProgramConfigWindow";
    QTest::newRow("key of the button") << "program"
                                       << "";
    QTest::newRow("other case") << "PROGRAM"
                                << "";
    QTest::newRow("key of Start") << "page"
                                  << "";
    QTest::newRow("separator") << ""
                               << "";
}

void MainWindowCommandsTest::toolbarDispatchesByExactCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, window);
    TempFolder folder;
    TestProgram program(folder.path());
    // A spy records only what is emitted after its construction, so it has to exist before the
    // command runs.
    QSignalSpy quit(&program.main(), &MainWindow::quitRequested);

    // Calls the dispatcher directly, so that text which need not be the caption of a button can be
    // tried.
    program.main().runToolbarCommand(caption);

    for (const char* name : {"ProgramConfigWindow", "Form4"}) {
        // For "Program" the comparison is true for ProgramConfigWindow and false for Form4; for
        // "PROGRAM" it is false for both. The result of window() is dereferenced unchecked, so
        // both windows must exist even while hidden.
        QCOMPARE(program.window(name)->isVisible(), window == name);
    }
    // Unlike the two windows above, the About window does not exist until it is asked for, so
    // absence is tested by a null pointer.
    QCOMPARE(program.window("AboutWindow"), nullptr);
    QVERIFY(program.ui().record.browserStarts.empty());
    QCOMPARE(quit.count(), 0);
}

void MainWindowCommandsTest::commandForAnOpenWindowLeavesItAsItIs() {
    TempFolder folder;
    TestProgram program(folder.path());
    program.chooseMenu(Qt::Key_C, Qt::Key_P);
    QWidget* settings = program.window("ProgramConfigWindow");
    QTRY_VERIFY(settings->isVisible());
    auto* siteName = program.control<QLineEdit>("ProgramConfigWindow", "Text1");
    // Typed text serves as a marker: refilling the fields on a repeated command would wipe it.
    // Nothing is written to the folder, and the exact comparison with "Edited" below relies on the
    // field starting empty.
    QTest::keyClicks(siteName, "Edited");
    const QRect place = settings->geometry();

    // Repeats the command by both routes, menu and toolbar, since either could open a second
    // window or reset the first.
    program.chooseMenu(Qt::Key_C, Qt::Key_P);
    program.clickToolbar("Program");

    QCOMPARE(program.main().findChildren<QWidget*>("ProgramConfigWindow").size(), 1);
    QVERIFY(settings->isVisible());
    QCOMPARE(settings->geometry(), place);
    QCOMPARE(siteName->text(), QString("Edited"));
}

void MainWindowCommandsTest::aboutWindowIsOneAtATimeAndMadeAnewAfterClosing() {
    TempFolder folder;
    TestProgram program(folder.path());

    program.clickToolbar("About");
    // QPointer turns null when its object is deleted, which lets the test tell a window that was
    // destroyed from one that was merely hidden.
    QPointer<QWidget> first = program.window("AboutWindow");
    QVERIFY(first != nullptr);
    program.chooseMenu(Qt::Key_H, Qt::Key_A);
    QCOMPARE(program.main().findChildren<AboutWindow*>().size(), 1);
    QCOMPARE(program.window("AboutWindow"), first.data());

    QVERIFY(first->close());
    // Deletion on close may wait for the event loop, so this polls instead of checking at once.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(program.window("AboutWindow"), nullptr);

    program.clickToolbar("About");
    QWidget* second = program.window("AboutWindow");
    QVERIFY(second != nullptr);
    QVERIFY(second->isVisible());
    QCOMPARE(program.control<QLabel>("AboutWindow", "Title")->text(), QString("About Kolvane"));
}

void MainWindowCommandsTest::helpStartsTheBrowserOnTheHelpPage_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("toolbar Help") << false;
    QTest::newRow("Open Help Contents") << true;
}

void MainWindowCommandsTest::helpStartsTheBrowserOnTheHelpPage() {
    QFETCH(bool, fromMenu);
    TempFolder folder;
    // The saved browser differs from the one set in the field below, so the recorded start shows
    // which of the two was used.
    folder.write("pcfg.dat", crlfLines({"Site", "url", "mail", "site\\", "saved-browser"}));
    TestProgram program(folder.path());
    // The field as it stands counts, saved or not.
    auto* browser = program.control<QLineEdit>("ProgramConfigWindow", "Text5");
    // Set directly rather than typed, because the settings window is not open and must still be
    // hidden at the end.
    browser->setText("edited-browser");

    if (fromMenu) {
        program.chooseMenu(Qt::Key_H, Qt::Key_O);
    } else {
        program.clickToolbar("Help");
    }

    // The expected value is written as size_t because QCOMPARE wants both sides to have the same
    // type.
    QTRY_COMPARE(program.ui().record.browserStarts.size(), size_t(1));
    QCOMPARE(program.ui().record.browserStarts[0].program, std::string("edited-browser"));
    QCOMPARE(program.ui().record.browserStarts[0].argument, (folder.path() / "help.htm").string());
    QVERIFY(program.ui().record.boxes.empty());
    QVERIFY(!program.window("ProgramConfigWindow")->isVisible());
}

void MainWindowCommandsTest::helpWithoutBrowserSaysSoAndShowsTheSettings() {
    TempFolder folder;
    TestProgram program(folder.path());
    // Must be set before the click, so that the start it triggers is answered with this failure.
    program.ui().script.browserResult =
        Status::failure("no-such-browser", "No such file or directory");

    program.clickToolbar("Help");

    QCOMPARE(program.ui().record.browserStarts.size(), size_t(1));
    // The failed start still counts as one recorded attempt, and exactly one box reports it.
    QCOMPARE(program.ui().record.boxes.size(), size_t(1));
    QCOMPARE(program.ui().record.boxes[0], browserMissingMessage());
    QVERIFY(program.window("ProgramConfigWindow")->isVisible());
    QVERIFY(program.main().isVisible());
}

// Three ways out with one set of expectations: toolbar, menu and the window's own close.
void MainWindowCommandsTest::quitEndsWithoutSaving_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("toolbar Quit") << "toolbar";
    QTest::newRow("menu Quit") << "menu";
    QTest::newRow("close box") << "close";
}

void MainWindowCommandsTest::quitEndsWithoutSaving() {
    QFETCH(QString, how);
    TempFolder folder;
    const std::string settings = crlfLines({"Site", "url", "mail", "site\\", "browser"});
    folder.write("pcfg.dat", settings);
    TestProgram program(folder.path());
    QSignalSpy quit(&program.main(), &MainWindow::quitRequested);
    program.clickToolbar("Program");
    // Makes the field differ from the file, so that a save on the way out would change pcfg.dat
    // and fail the last comparison.
    QTest::keyClicks(program.control<QLineEdit>("ProgramConfigWindow", "Text1"), " unsaved");

    if (how == "toolbar") {
        program.clickToolbar("Quit");
    } else if (how == "menu") {
        program.chooseMenu(Qt::Key_Q);
    } else {
        // close() returns false if the window refuses, so this also shows that unsaved text does
        // not hold it open.
        QVERIFY(program.main().close());
    }

    QTRY_COMPARE(quit.count(), 1);
    // An empty list means that no question about the unsaved text was put to the operator.
    QVERIFY(program.ui().record.boxes.empty());
    QCOMPARE(folder.read("pcfg.dat"), settings);
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommandsTest.moc"
