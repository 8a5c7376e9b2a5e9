// The frames the window manager is asked for: which windows are tool windows of the main
// window, which buttons their title bars offer, and which closes they take.
#include <QtTest/qtestspontaneevent.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "tests/support/TempFolder.h"
#include "tests/ui/TestProgram.h"

using namespace kolvane;
using kolvane::test::TempFolder;

namespace {

enum class Opening { AtStart, Toolbar, Browse };

// What the window manager's close (its key, its menu, a close box) does to a window.
enum class ManagerClose { Ignored, Destroys };

QWidget* open(TestProgram& program, const QString& name, Opening opening, const QString& toolbar) {
    if (opening == Opening::Toolbar) {
        program.clickToolbar(toolbar);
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
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<Qt::WindowType>("type");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("ownerIsTransientParent");
    QTest::addColumn<ManagerClose>("managerClose");
    QTest::addColumn<bool>("programCloses");

    QTest::newRow("Page Configuration") << "Form4" << Opening::Toolbar << "Start" << Qt::Tool
                                        << true << false << true << ManagerClose::Ignored << true;
    QTest::newRow("Area Configuration") << "Form3" << Opening::Toolbar << "Area" << Qt::Tool << true
                                        << false << true << ManagerClose::Ignored << true;
    QTest::newRow("Program Configuration")
        << "ProgramConfigWindow" << Opening::Toolbar << "Program" << Qt::Tool << true << false
        << true << ManagerClose::Ignored << true;
    QTest::newRow("About") << "AboutWindow" << Opening::Toolbar << "About" << Qt::Tool << true
                           << true << true << ManagerClose::Destroys << true;
    QTest::newRow("credits panel") << "CreditsPanel" << Opening::AtStart << "" << Qt::Tool << false
                                   << false << true << ManagerClose::Ignored << false;
    // A window of its own with a task-bar entry, as the operator expects of a picker.
    QTest::newRow("browser picker") << "BrowserPicker" << Opening::Browse << "" << Qt::Window
                                    << true << false << false << ManagerClose::Ignored << true;
}

void WindowFlagsTest::frames() {
    QFETCH(QString, window);
    QFETCH(Opening, opening);
    QFETCH(QString, toolbar);
    QFETCH(Qt::WindowType, type);
    QFETCH(bool, titleBar);
    QFETCH(bool, closeBox);
    QFETCH(bool, ownerIsTransientParent);
    QFETCH(ManagerClose, managerClose);
    QFETCH(bool, programCloses);
    TempFolder folder;
    TestProgram program(folder.path());
    QPointer<QWidget> shown = open(program, window, opening, toolbar);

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
    QCOMPARE(shown->minimumSize(), shown->maximumSize());
    QVERIFY(!shown->isModal());
    QVERIFY(shown->windowHandle() != nullptr);
    QCOMPARE(shown->windowHandle()->transientParent() == program.main().windowHandle(),
             ownerIsTransientParent);

    closeFromWindowManager(shown);
    switch (managerClose) {
        case ManagerClose::Ignored:
            QVERIFY(shown != nullptr);
            QVERIFY(shown->isVisible());
            // The window's own buttons still close it; nothing closes the credits panel.
            QCOMPARE(shown->close(), programCloses);
            QCOMPARE(shown->isVisible(), !programCloses);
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
