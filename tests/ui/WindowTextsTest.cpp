// Every text of every window shown whole: the room the style gives a caption against
// the width its letters take, and the prompts wide enough for their titles and short
// questions on one line.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>

#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"
#include "tests/ui/TestProgram.h"

using namespace kolvane;
using kolvane::test::TempFolder;

namespace {

// What a caption shows: a single "&" marks the access key, "&&" shows one "&".
QString shown(const QString& caption) {
    // The doubled marks are set aside first, as removing "&" would otherwise take them too: "Save
    // && E&xit" ends as "Save & Exit".
    return QString(caption).replace("&&", "\x01").remove('&').replace('\x01', '&');
}

// The longest line decides, as a label with line breaks needs no more width than that. Empty text
// gives 0.
int widest(const QFontMetrics& metrics, const QString& text) {
    int width = 0;
    for (const QString& line : text.split('\n')) {
        width = qMax(width, metrics.horizontalAdvance(line));
    }
    return width;
}

// The width the style leaves for the text of `control`, and the width the text takes;
// -1 for a control without a one-line text of its own.
std::pair<int, int> roomAndNeed(QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // A wrapping label breaks its lines to fit the width, so comparing one long line with the
        // room would report a false cut.
        if (label->wordWrap() || label->text().isEmpty()) {
            return {-1, -1};
        }
        // contentsRect() leaves out the label's frame but not its margin, which is taken off on
        // both sides.
        return {label->contentsRect().width() - 2 * label->margin(),
                widest(metrics, label->text())};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // A check box or radio button loses width to its mark, so the style is asked for the part
        // beside it; other buttons count as push buttons.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button) != nullptr) {
            contents = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<QRadioButton*>(button) != nullptr) {
            contents = QStyle::SE_RadioButtonContents;
        }
        return {button->style()->subElementRect(contents, &option, button).width(),
                metrics.horizontalAdvance(shown(button->text()))};
    }
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        if (frame->title().isEmpty()) {
            return {-1, -1};
        }
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        // A label rectangle reaching past the frame is clipped to it. The 1 is there because
        // right() is the last pixel inside: a label from 8 to 119 in a frame ending at 99 has 99 -
        // 8 + 1 = 92 pixels.
        return {qMin(label.right(), frame->rect().right()) - label.left() + 1,
                metrics.horizontalAdvance(frame->title())};
    }
    return {-1, -1};
}

// `how`: a toolbar button's caption, "menu:" and the key of an entry of the
// Configuration menu, or "area:" and a button of the Area Configuration window.
QWidget* open(TestProgram& program, const QString& how, const QString& window) {
    // Both prefixes are five characters long, hence mid(5): "menu:E" leaves "E", which
    // QKeySequence turns into Qt::Key_E.
    if (how.startsWith("menu:")) {
        program.chooseMenu(Qt::Key_C, Qt::Key(QKeySequence(how.mid(5))[0].key()));
    } else if (how.startsWith("area:")) {
        program.clickToolbar("Area");
        program.control<QAbstractButton>("Form3", qPrintable(how.mid(5)))->click();
    } else {
        program.clickToolbar(how);
    }
    // The picker needs a second click, on a button of the Program Configuration window, so its row
    // passes "Program" as `how`.
    if (window == "BrowserPicker") {
        program.control<QAbstractButton>("ProgramConfigWindow", "Command3")->click();
    }
    auto* shownWindow = program.main().findChild<QWidget*>(window);
    if (shownWindow == nullptr || !shownWindow->isVisible()) {
        qFatal("%s did not open", qPrintable(window));
    }
    return shownWindow;
}

// Copied out while the prompt is open, so that the test can check the values after the prompt is
// gone.
struct SeenDialog {
    QString title;
    QString label;
    int width = 0;
    int titleWidth = 0;  // of the title in the title bar's font
    int labelLines = 0;
};

// Looks at the next modal prompt as it is shown, then cancels it.
void lookAtNextPrompt(SeenDialog* seen) {
    // The test is stuck in the click that opens the prompt, so this runs from the event loop.
    // Until an input dialog is the active modal window it sets itself up again. `seen` must live
    // until the prompt has been looked at.
    QTimer::singleShot(0, [seen] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            lookAtNextPrompt(seen);
            return;
        }
        // Sizes are read after the window is on screen, when the layout has been applied.
        std::ignore = QTest::qWaitForWindowExposed(dialog);
        seen->title = dialog->windowTitle();
        seen->label = dialog->labelText();
        seen->width = dialog->width();
        // Title bars write their titles in bold.
        QFont titleFont = dialog->font();
        titleFont.setBold(true);
        seen->titleWidth = QFontMetrics(titleFont).horizontalAdvance(seen->title);
        // QInputDialog gives out the text of its label but not the label itself, so it is found by
        // that text.
        QLabel* label = nullptr;
        for (QLabel* candidate : dialog->findChildren<QLabel*>()) {
            if (candidate->text() == dialog->labelText()) {
                label = candidate;
            }
        }
        const int lineSpacing = label->fontMetrics().lineSpacing();
        // Adding half a line rounds to the nearest count. With a spacing of 16, a height of 20
        // gives 28 / 16 = 1 and a height of 30 gives 38 / 16 = 2.
        seen->labelLines = (label->contentsRect().height() + lineSpacing / 2) / lineSpacing;
        // Comes last: it closes the prompt and lets the waiting click return to the test.
        dialog->reject();
    });
}

}  // namespace

// Two checks of room for text: captionsAreWhole() measures the controls of an open window through
// roomAndNeed(), and the prompt test has lookAtNextPrompt() measure a modal dialog while the test
// itself waits.
class WindowTextsTest : public QObject {
    Q_OBJECT

private slots:
    void captionsAreWhole_data();
    void captionsAreWhole();
    void promptsShowTheirTitleAndShortQuestionsOnOneLine_data();
    void promptsShowTheirTitleAndShortQuestionsOnOneLine();
};

void WindowTextsTest::captionsAreWhole_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("window");
    QTest::newRow("Page Configuration") << "Start"
                                        << "Form4";
    QTest::newRow("Area Configuration") << "Area"
                                        << "Form3";
    QTest::newRow("Program Configuration") << "Program"
                                           << "ProgramConfigWindow";
    QTest::newRow("browser picker") << "Program"
                                    << "BrowserPicker";
    QTest::newRow("About") << "About"
                           << "AboutWindow";
    QTest::newRow("Site Extras") << "menu:E"
                                 << "SiteExtrasWindow";
    QTest::newRow("Check Lists") << "menu:L"
                                 << "CheckListsWindow";
    QTest::newRow("List Reading") << "area:ReadingButton"
                                  << "ListReadingWindow";
}

void WindowTextsTest::captionsAreWhole() {
    QFETCH(QString, how);
    QFETCH(QString, window);
    TempFolder folder;
    TestProgram program(folder.path());
    QWidget* shownWindow = open(program, how, window);

    QStringList cut;
    int looked = 0;
    for (QWidget* control : shownWindow->findChildren<QWidget*>()) {
        // findChildren() also descends into windows owned by this one. Their controls are skipped,
        // as are hidden ones, whose layout the operator does not see.
        if (control->window() != shownWindow || !control->isVisibleTo(shownWindow)) {
            continue;
        }
        const auto [room, need] = roomAndNeed(control);
        if (room < 0) {
            continue;
        }
        ++looked;
        // Cut captions are collected instead of failing at the first, so one run names them all
        // with the widths needed and given.
        if (need > room) {
            cut.append(
                QString("%1 needs %2, has %3").arg(control->objectName()).arg(need).arg(room));
        }
    }
    // Without this a window in which nothing could be measured would pass.
    QVERIFY(looked > 0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

void WindowTextsTest::promptsShowTheirTitleAndShortQuestionsOnOneLine_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("first add prompt") << "Command1"
                                      << "Create New Area";
    QTest::newRow("remove question, the area count with it") << "Command2"
                                                             << "Remove Area";
}

void WindowTextsTest::promptsShowTheirTitleAndShortQuestionsOnOneLine() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    TempFolder folder;
    // Two areas are written before the program starts on the folder, so the remove question has
    // areas to ask about.
    kolvane::test::writeAreas(
        folder.path(),
        {{.name = "A", .listPath = "a.bbs", .virtualPath = "/a/"},
         {.name = "B", .listPath = "b.bbs", .virtualPath = "/b/", .page = "002.html"}});
    TestProgram program(folder.path());
    program.clickToolbar("Area");
    SeenDialog seen;
    // Must be set up before the click below, which does not return until the prompt is closed.
    lookAtNextPrompt(&seen);

    program.control<QAbstractButton>("Form3", qPrintable(button))->click();

    // Also shows that a prompt was seen at all, since the title starts out empty.
    QCOMPARE(seen.title, title);
    // Room beside the title for the window manager's icon and buttons.
    QVERIFY2(seen.width >= seen.titleWidth + 120,
             qPrintable(QString("%1 wide for a title of %2").arg(seen.width).arg(seen.titleWidth)));
    QCOMPARE(seen.labelLines, 1);
}

QTEST_MAIN(WindowTextsTest)
#include "WindowTextsTest.moc"
