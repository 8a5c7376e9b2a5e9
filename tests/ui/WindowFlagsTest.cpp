// The frames the window manager is asked for: which windows are tool windows of the main
// window, which buttons their title bars offer, and which closes they take.
#include <QtTest/qtestspontaneevent.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "tests/support/TempFolder.h"
#include "tests/ui/TestProgram.h"

using namespace kolvane;
using kolvane::test::TempFolder;

namespace {

// How a window is opened; `how` names the toolbar button, the entry of the
// Configuration menu or the button of the Area Configuration window.
enum class Opening { AtStart, Toolbar, ConfigurationMenu, AreaButton, Browse };

// What the window manager's close (its key, its menu, a close box) does to a window.
enum class ManagerClose { Ignored, Hides, Destroys };

QWidget* open(TestProgram& program, const QString& name, Opening opening, const QString& how) {
    if (opening == Opening::Toolbar) {
        program.clickToolbar(how);
    } else if (opening == Opening::ConfigurationMenu) {
        program.chooseMenu(Qt::Key_C, Qt::Key(QKeySequence(how)[0].key()));
    } else if (opening == Opening::AreaButton) {
        program.clickToolbar("Area");
        program.control<QAbstractButton>("Form3", qPrintable(how))->click();
    } else if (opening == Opening::Browse) {
        program.clickToolbar("Program");
        program.control<QAbstractButton>("ProgramConfigWindow", "Command3")->click();
    }
    auto* window = program.main().findChild<QWidget*>(name);
    if (window == nullptr || !window->isVisible()) {
        qFatal("%s did not open", qPrintable(name));
    }
    return window;
}

// A close as the window manager asks for it: the platform hands the window a close event
// of its own making, not one that the program asks for.
void closeFromWindowManager(QWidget* window) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(window->windowHandle(), &close);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

Q_DECLARE_METATYPE(Opening)
Q_DECLARE_METATYPE(ManagerClose)
Q_DECLARE_METATYPE(Qt::WindowType)

class WindowFlagsTest : public QObject {
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void mainWindowKeepsItsFixedSize();
};

void WindowFlagsTest::frames_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<QString>("how");
    QTest::addColumn<Qt::WindowType>("type");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<QString>("transientParent");  // empty: none
    QTest::addColumn<ManagerClose>("managerClose");
    QTest::addColumn<bool>("programCloses");
    QTest::addColumn<bool>("fixedSize");

    const QString main = "MainWindow";
    const ManagerClose ignored = ManagerClose::Ignored;
    QTest::newRow("Page Configuration") << "Form4" << Opening::Toolbar << "Start" << Qt::Tool
                                        << true << false << main << ignored << true << true;
    QTest::newRow("Area Configuration") << "Form3" << Opening::Toolbar << "Area" << Qt::Tool << true
                                        << false << main << ignored << true << true;
    QTest::newRow("Program Configuration")
        << "ProgramConfigWindow" << Opening::Toolbar << "Program" << Qt::Tool << true << false
        << main << ignored << true << true;
    QTest::newRow("About") << "AboutWindow" << Opening::Toolbar << "About" << Qt::Tool << true
                           << true << main << ManagerClose::Destroys << true << true;
    QTest::newRow("credits panel") << "CreditsPanel" << Opening::AtStart << "" << Qt::Tool << false
                                   << false << main << ignored << false << true;
    QTest::newRow("Site Extras") << "SiteExtrasWindow" << Opening::ConfigurationMenu << "E"
                                 << Qt::Tool << true << false << main << ignored << true << true;
    // A report to read, which may be made larger.
    QTest::newRow("Check Lists") << "CheckListsWindow" << Opening::ConfigurationMenu << "L"
                                 << Qt::Tool << true << true << main << ManagerClose::Hides << true
                                 << false;
    QTest::newRow("List Reading") << "ListReadingWindow" << Opening::AreaButton << "ReadingButton"
                                  << Qt::Tool << true << false << "Form3" << ignored << true
                                  << true;
    // A window of its own with a task-bar entry, as the operator expects of a picker: of
    // a plain window the window manager is not told its owner.
    QTest::newRow("browser picker")
        << "BrowserPicker" << Opening::Browse << "" << Qt::Window << true << false
        << "ProgramConfigWindow" << ignored << true << true;
}

void WindowFlagsTest::frames() {
    QFETCH(QString, window);
    QFETCH(Opening, opening);
    QFETCH(QString, how);
    QFETCH(Qt::WindowType, type);
    QFETCH(bool, titleBar);
    QFETCH(bool, closeBox);
    QFETCH(QString, transientParent);
    QFETCH(ManagerClose, managerClose);
    QFETCH(bool, programCloses);
    QFETCH(bool, fixedSize);
    TempFolder folder;
    TestProgram program(folder.path());
    QPointer<QWidget> shown = open(program, window, opening, how);

    const Qt::WindowFlags flags = shown->windowFlags();
    QCOMPARE(shown->windowType(), type);
    // Only the buttons named; none for minimise or maximise.
    QCOMPARE(flags.testFlag(Qt::CustomizeWindowHint), titleBar);
    QCOMPARE(flags.testFlag(Qt::WindowTitleHint), titleBar);
    QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), !titleBar);
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), closeBox);
    if (!closeBox) {
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    }
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(shown->minimumSize() == shown->maximumSize(), fixedSize);
    QVERIFY(!shown->isModal());
    QVERIFY(shown->windowHandle() != nullptr);
    const QWindow* parent = shown->windowHandle()->transientParent();
    if (transientParent.isEmpty()) {
        QCOMPARE(parent, nullptr);
    } else {
        auto* owner = transientParent == "MainWindow"
                          ? &program.main()
                          : program.main().findChild<QWidget*>(transientParent);
        QVERIFY(owner != nullptr);
        QCOMPARE(parent, owner->windowHandle());
    }

    closeFromWindowManager(shown);
    switch (managerClose) {
        case ManagerClose::Ignored:
            QVERIFY(shown != nullptr);
            QVERIFY(shown->isVisible());
            // The window's own buttons still close it; nothing closes the credits panel.
            QCOMPARE(shown->close(), programCloses);
            QCOMPARE(shown->isVisible(), !programCloses);
            break;
        case ManagerClose::Hides:
            QVERIFY(shown != nullptr);
            QVERIFY(!shown->isVisible());
            break;
        case ManagerClose::Destroys:
            QVERIFY(shown.isNull());
            break;
    }
    QVERIFY(program.main().isVisible());
}

void WindowFlagsTest::mainWindowKeepsItsFixedSize() {
    TempFolder folder;
    TestProgram program(folder.path());
    for (const char* caption : {"Program", "Area", "Start", "About"}) {
        program.clickToolbar(caption);
    }

    QCOMPARE(program.main().frameGeometry().size(), QSize(379, 87));
    QCOMPARE(program.main().minimumSize(), program.main().maximumSize());
    QVERIFY(!program.main().windowFlags().testFlag(Qt::Tool));
}

QTEST_MAIN(WindowFlagsTest)
#include "WindowFlagsTest.moc"
