// The Page Configuration window: its initial choices, the handlers that enable and
// disable its controls, the page options read from it, and its keyboard.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/PageConfigWindow.h"

using namespace kolvane;

// Exercises the page configuration window on its own, without the main program. Controls are found
// by object name through control(), and the operator's actions are short text steps that perform()
// turns into mouse and key events. Results are read from two sides: the enabled and checked state
// of the widgets, and the PageOptions that options() returns. Each test constructs its own window,
// so choices never leak between rows. The two enums are declared as metatypes, at global scope as
// Qt requires, so that they can be table columns.
Q_DECLARE_METATYPE(kolvane::BackgroundKind)
Q_DECLARE_METATYPE(kolvane::PageColor)

namespace {

// Never returns null: qFatal ends the whole test program when the name is missing or belongs to a
// control of another type. Callers therefore use the result unchecked. The default type QWidget is
// enough for sending clicks and keys.
template <typename Control = QWidget>
Control* control(PageConfigWindow& window, const QString& name) {
    auto* found = window.findChild<Control*>(name);
    if (found == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return found;
}

// "click NAME", "type NAME TEXT" or "clear NAME", one step of the operator.
void perform(PageConfigWindow& window, const QString& step) {
    // Splits at spaces: "type Text1 /img/back.gif" gives the verb "type", the name "Text1" and,
    // from section 2 to the end, the text to type. That text may itself contain spaces.
    const QString verb = step.section(' ', 0, 0);
    const QString name = step.section(' ', 1, 1);
    if (verb == "click") {
        // Sends a mouse event instead of calling click() or setChecked(), so a disabled control
        // ignores it just as it would for the operator. One row below depends on this.
        QTest::mouseClick(control(window, name), Qt::LeftButton);
    } else if (verb == "type") {
        QTest::keyClicks(control(window, name), step.section(' ', 2));
    } else if (verb == "clear") {
        control<QLineEdit>(window, name)->clear();
    } else {
        // A misspelt verb stops the run, since a step silently skipped could let a row pass
        // without testing anything.
        qFatal("unknown step %s", qPrintable(step));
    }
}

}  // namespace

class PageConfigWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initialChoices();
    void handlersAndOptions_data();
    void handlersAndOptions();
    void cancelHidesAndKeepsTheChoices();
    void startAsksForTheRun_data();
    void startAsksForTheRun();
    void tabOrder();
};

void PageConfigWindowTest::initialChoices() {
    PageConfigWindow window;

    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QString("Page Configuration"));
    // Option1, Option11 and Option20 are all checked at the same time, so they must belong to
    // three separate exclusive groups.
    QVERIFY(control<QRadioButton>(window, "Option1")->isChecked());
    QVERIFY(control<QRadioButton>(window, "Option11")->isChecked());
    QVERIFY(!control<QRadioButton>(window, "Option3")->isChecked());
    QVERIFY(control<QRadioButton>(window, "Option20")->isChecked());
    QVERIFY(!control<QRadioButton>(window, "Option19")->isChecked());
    for (const char* text : {"Text1", "Text2"}) {
        // Both text fields start enabled although Option1 and Option20 are selected. Clicking
        // either button later disables its field, so the starting state is not the one the
        // handlers would produce.
        QVERIFY(control<QLineEdit>(window, text)->isEnabled());
        QVERIFY(control<QLineEdit>(window, text)->text().isEmpty());
    }
    for (const char* check : {"Check1", "Check2", "Check3"}) {
        QVERIFY(control<QCheckBox>(window, check)->isChecked());
    }
    QVERIFY(control<QGroupBox>(window, "Frame1")->isEnabled());
    // The untouched window must agree with a default-constructed PageOptions, so changing a
    // default on one side requires the same change on the other.
    QCOMPARE(window.options(), PageOptions());
    QCOMPARE(window.options().backgroundColor, PageColor::Gray);
}

// Values in a row must follow the column order: steps, the three enabled flags, kind, colour,
// picture, logo switch, logo text, unticked boxes.
void PageConfigWindowTest::handlersAndOptions_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("frame1Enabled");
    QTest::addColumn<bool>("text1Enabled");
    QTest::addColumn<bool>("text2Enabled");
    QTest::addColumn<BackgroundKind>("kind");
    QTest::addColumn<PageColor>("color");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("logoOn");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("unticked");  // check boxes the steps untick

    QTest::newRow("nothing changed")
        << QStringList{} << true << true << true << BackgroundKind::Color << PageColor::Gray << ""
        << false << ""
        << "";
    // Option1 is already checked, so this click does not toggle it, yet the field must be
    // disabled. A handler tied to toggled() alone would miss it.
    QTest::newRow("colour button at the start disables the picture field")
        << QStringList{"click Option1"} << true << false << true << BackgroundKind::Color
        << PageColor::Gray << "" << false << ""
        << "";
    // The picture text is reported even while the kind is Color; the kind alone tells which of the
    // two applies.
    QTest::newRow("picture typed while a colour is chosen")
        << QStringList{"type Text1 /img/back.gif"} << true << true << true << BackgroundKind::Color
        << PageColor::Gray << "/img/back.gif" << false << ""
        << "";
    // Option1 first disables Text1, then Option2 enables it again and disables Frame1, so the
    // typing reaches the field. The colour stays Gray although the kind is now Picture.
    QTest::newRow("picture chosen: colours off, picture field on")
        << QStringList{"click Option1", "click Option2", "type Text1 /img/back.gif"} << false
        << true << true << BackgroundKind::Picture << PageColor::Gray << "/img/back.gif" << false
        << ""
        << "";
    // Option4 selects Blue, and Option2 then disables the colours and enables the picture field.
    // Returning with Option1 reverses both, while Blue and "back.gif" survive.
    QTest::newRow("back to colour keeps colour and picture text")
        << QStringList{"click Option4", "click Option2", "type Text1 back.gif", "click Option1"}
        << true << false << true << BackgroundKind::Color << PageColor::Blue << "back.gif" << false
        << ""
        << "";
    // Option7 selects Red and Option2 disables the frame, so the click on Option9 is ignored and
    // the colour remains Red.
    QTest::newRow("colour buttons of a disabled frame do nothing")
        << QStringList{"click Option7", "click Option2", "click Option9"} << false << true << true
        << BackgroundKind::Picture << PageColor::Red << "" << false << ""
        << "";
    QTest::newRow("each colour: black")
        << QStringList{"click Option3"} << true << true << true << BackgroundKind::Color
        << PageColor::Black << "" << false << ""
        << "";
    QTest::newRow("each colour: magenta")
        << QStringList{"click Option8"} << true << true << true << BackgroundKind::Color
        << PageColor::Magenta << "" << false << ""
        << "";
    QTest::newRow("each colour: white")
        << QStringList{"click Option10"} << true << true << true << BackgroundKind::Color
        << PageColor::White << "" << false << ""
        << "";
    QTest::newRow("logo on") << QStringList{"click Option19", "type Text2 /img/logo.gif"} << true
                             << true << true << BackgroundKind::Color << PageColor::Gray << ""
                             << true << "/img/logo.gif"
                             << "";
    QTest::newRow("off at the start disables the logo field")
        << QStringList{"click Option20"} << true << true << false << BackgroundKind::Color
        << PageColor::Gray << "" << false << ""
        << "";
    // Turning the logo off disables Text2 and clears logoOn, but the path is still reported. Code
    // that reads the options must test logoOn, not whether the path is empty.
    QTest::newRow("off after on keeps the logo text")
        << QStringList{"click Option19", "type Text2 logo.gif", "click Option20"} << true << true
        << false << BackgroundKind::Color << PageColor::Gray << "" << false << "logo.gif"
        << "";
    QTest::newRow("on again: the old text is the logo again")
        << QStringList{"click Option19", "type Text2 logo.gif", "click Option20", "click Option19"}
        << true << true << true << BackgroundKind::Color << PageColor::Gray << "" << true
        << "logo.gif"
        << "";
    // Lists the boxes that end up unticked: all three start ticked, so one click clears a box.
    QTest::newRow("check boxes") << QStringList{"click Check1", "click Check3"} << true << true
                                 << true << BackgroundKind::Color << PageColor::Gray << "" << false
                                 << ""
                                 << "Check1 Check3";
    QTest::newRow("no index page") << QStringList{"click Check2"} << true << true << true
                                   << BackgroundKind::Color << PageColor::Gray << "" << false << ""
                                   << "Check2";
}

void PageConfigWindowTest::handlersAndOptions() {
    QFETCH(QStringList, steps);
    QFETCH(bool, frame1Enabled);
    QFETCH(bool, text1Enabled);
    QFETCH(bool, text2Enabled);
    QFETCH(BackgroundKind, kind);
    QFETCH(PageColor, color);
    QFETCH(QString, picture);
    QFETCH(bool, logoOn);
    QFETCH(QString, logo);
    QFETCH(QString, unticked);
    PageConfigWindow window;
    window.show();
    // Steps are sent once the window is exposed, so that the mouse events go to controls that are
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const QString& step : steps) {
        perform(window, step);
    }

    QCOMPARE(control<QGroupBox>(window, "Frame1")->isEnabled(), frame1Enabled);
    // A child of a disabled group box reports itself disabled too, so this confirms that the
    // colour button sits inside Frame1.
    QCOMPARE(control<QRadioButton>(window, "Option4")->isEnabled(), frame1Enabled);
    QCOMPARE(control<QLineEdit>(window, "Text1")->isEnabled(), text1Enabled);
    QCOMPARE(control<QLineEdit>(window, "Text2")->isEnabled(), text2Enabled);
    const PageOptions options = window.options();
    QCOMPARE(options.backgroundKind, kind);
    QCOMPARE(options.backgroundColor, color);
    QCOMPARE(QString::fromStdString(options.backgroundPicture), picture);
    QCOMPARE(options.logoOn, logoOn);
    QCOMPARE(QString::fromStdString(options.logoPath), logo);
    // A box is expected on unless its name occurs in the string. "Check1 Check3" gives emailLink
    // false, createIndex true and separateArchives false. This is a substring test, so a box named
    // Check10 would also match Check1.
    QCOMPARE(options.emailLink, !unticked.contains("Check1"));
    QCOMPARE(options.createIndex, !unticked.contains("Check2"));
    QCOMPARE(options.separateArchives, !unticked.contains("Check3"));
}

void PageConfigWindowTest::cancelHidesAndKeepsTheChoices() {
    PageConfigWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Option6 has to come before Option2, which disables the colour buttons, and Option19 before
    // the logo text. The steps move away from the defaults so that a reset would be noticed.
    for (const char* step : {"click Option6", "click Option2", "type Text1 tile.gif",
                             "click Option19", "type Text2 logo.gif", "click Check3"}) {
        perform(window, step);
    }
    // Taken before Cancel, to be compared with the options after the window has been hidden and
    // shown again.
    const PageOptions chosen = window.options();

    QTest::mouseClick(control(window, "Command2"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    window.show();

    QCOMPARE(window.options(), chosen);
    // Enabled states must survive as well as values: with the picture still chosen, the colour
    // frame stays disabled.
    QVERIFY(!control<QGroupBox>(window, "Frame1")->isEnabled());
    QVERIFY(control<QRadioButton>(window, "Option6")->isChecked());
}

void PageConfigWindowTest::startAsksForTheRun_data() {
    QTest::addColumn<bool>("byAccessKey");
    QTest::newRow("click") << false;
    QTest::newRow("Alt+S") << true;
}

void PageConfigWindowTest::startAsksForTheRun() {
    QFETCH(bool, byAccessKey);
    PageConfigWindow window;
    window.show();
    window.activateWindow();
    // Waits for activation and not just exposure, because access keys such as Alt+S are delivered
    // to the active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy start(&window, &PageConfigWindow::startRequested);

    if (byAccessKey) {
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    } else {
        QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);
    }

    QTRY_COMPARE(start.count(), 1);
    // Hiding is the run's business, once its settings check has passed.
    QVERIFY(window.isVisible());

    // Both rows finish with Cancel's access key. It must hide the window without emitting
    // startRequested, so the count stays at 1.
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(start.count(), 1);
}

void PageConfigWindowTest::tabOrder() {
    PageConfigWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Expected order of the focus chain, which is not numeric throughout: Text1 and the two
    // command buttons come before Option19.
    const QStringList order{"Option1",  "Option2", "Option3",  "Option4",  "Option5",
                            "Option6",  "Option7", "Option8",  "Option9",  "Option10",
                            "Option11", "Text1",   "Command1", "Command2", "Option19",
                            "Option20", "Text2",   "Check1",   "Check2",   "Check3"};
    QStringList chain;
    QWidget* widget = control(window, "Option1");
    // The chain is circular and begins at Option1, so the end condition is tested after the first
    // move; tested first, it would end the loop at once. Widgets whose names are not in the list
    // are passed over, since the chain can also hold the window and its frames.
    do {
        if (order.contains(widget->objectName())) {
            chain << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != control(window, "Option1"));
    QCOMPARE(chain, order);

    // Within a group of option buttons the tab key stops at the selected one only.
    control(window, "Option1")->setFocus();
    QStringList stops{QApplication::focusWidget()->objectName()};
    // Ten presses after the starting stop give eleven entries, the last being Option1 again, which
    // proves that the focus wraps round.
    for (int i = 0; i < 10; ++i) {
        // Focus moves with each press, so the receiver is looked up anew every time.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget()->objectName();
    }
    // Option2 is skipped because Option1 is the selected button of its group, and Option20 appears
    // in place of Option19 for the same reason. The extra parentheses keep the commas in the
    // braces from being read as macro arguments.
    QCOMPARE(stops, (QStringList{"Option1", "Option11", "Text1", "Command1", "Command2", "Option20",
                                 "Text2", "Check1", "Check2", "Check3", "Option1"}));
}

QTEST_MAIN(PageConfigWindowTest)
#include "PageConfigWindowTest.moc"
