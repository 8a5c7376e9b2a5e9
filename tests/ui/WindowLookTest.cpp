// What the windows look like when first opened: captions, borders, places, texts,
// colours and fonts.
#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include "tests/support/TempFolder.h"
#include "tests/ui/TestProgram.h"

using namespace kolvane;
using kolvane::test::TempFolder;

namespace {

// Gives the text as the operator reads it, so that the tables can hold plain captions. Labels and
// group boxes return their text unchanged; for buttons the access-key marks are resolved first.
QString shownText(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    // The order matters: "&&" is parked as \x01 before single marks are removed, or both of its
    // halves would go too. So "A && &B" becomes "A \x01 &B", then "A \x01 B", and ends as "A & B".
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // A single "&" marks the access key, "&&" shows one "&".
        return QString(button->text()).replace("&&", "\x01").remove('&').replace('\x01', '&');
    }
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        return frame->title();
    }
    // qFatal() ends the whole run, which is why no return follows: a control of another kind in
    // the table is an error in the test itself.
    qFatal("no text on %s", qPrintable(control->objectName()));
}

// Opens a window through the toolbar button of its caption.
QWidget* open(TestProgram& program, const char* window, const QString& toolbarCaption) {
    program.clickToolbar(toolbarCaption);
    QWidget* shown = program.window(window);
    // QVERIFY leaves its function without a value and so cannot stand in one that returns a
    // pointer. Ending the run here also lets callers use the result without a check for null.
    if (shown == nullptr || !shown->isVisible()) {
        qFatal("%s did not open", window);
    }
    return shown;
}

}  // namespace

// Each test is driven by the table of the same name with _data added. Every row builds its own
// TempFolder and TestProgram, so a window opened or an option clicked in one row does not carry
// over to the next.
class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void windows_data();
    void windows();
    void texts_data();
    void texts();
    void colorsAndFonts_data();
    void colorsAndFonts();
    void colourOptions_data();
    void colourOptions();
    void frameCaptionsOnTheEdge_data();
    void frameCaptionsOnTheEdge();
};

void WindowLookTest::windows_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("caption");
    // Position and size without the window manager's frame, the position counted from the top left
    // corner of the primary screen.
    QTest::addColumn<QRect>("clientArea");
    QTest::newRow("Page Configuration") << "Form4"
                                        << "Start"
                                        << "Page Configuration" << QRect(85, 98, 355, 295);
    QTest::newRow("Program Configuration") << "ProgramConfigWindow"
                                           << "Program"
                                           << "Program Configuration" << QRect(100, 101, 346, 268);
    QTest::newRow("About") << "AboutWindow"
                           << "About"
                           << "About Kolvane /Pro" << QRect(22, 109, 618, 108);
}

void WindowLookTest::windows() {
    QFETCH(QString, window);
    QFETCH(QString, toolbar);
    QFETCH(QString, caption);
    QFETCH(QRect, clientArea);
    // Declared before the program so that it is destroyed after it: the folder is still there
    // while the program shuts down.
    TempFolder folder;
    TestProgram program(folder.path());

    QWidget* shown = open(program, qPrintable(window), toolbar);

    QCOMPARE(shown->windowTitle(), caption);
    // The primary screen need not start at 0,0. With its corner at 1920,0 the Page Configuration
    // window is expected at 2005,98 instead of 85,98.
    const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
    // geometry() leaves out the frame, so the result does not depend on how thick the window
    // manager draws it.
    QCOMPARE(shown->geometry(), clientArea.translated(origin));
    // Minimum and maximum both equal to the client area mean that the window cannot be resized.
    QCOMPARE(shown->minimumSize(), clientArea.size());
    QCOMPARE(shown->maximumSize(), clientArea.size());
}

// Expected texts are written as shown on screen, with a single "&" where the operator sees one;
// shownText() brings button captions into that form.
void WindowLookTest::texts_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    const QList<std::pair<const char*, const char*>> page = {
        {"Frame2", "Web Logo:"},
        {"Option19", "On"},
        {"Option20", "Off"},
        {"Label2", "Filename of the logo & virtual path on the server"},
        {"Option2", "Back ground Picture"},
        {"Label1", "Filename of the picture & virtual path on the server"},
        {"Option1", ""},
        {"Frame1", "Background Color"},
        {"Option3", "Black"},
        {"Option11", "Gray"},
        {"Check1", "E-mail adress on the page"},
        {"Check2", "Create Index page"},
        {"Check3", "Seperate multi Archived programs"},
        {"Command1", "Start"},
        {"Command2", "Cancel"},
        {"Frame3", ""},
    };
    // addRow() formats its name like printf, giving "Form4 Frame2" and so on. The names must
    // differ from row to row, as control names such as Label1 occur in both windows.
    for (const auto& [control, text] : page) {
        QTest::addRow("Form4 %s", control) << "Form4"
                                           << "Start" << control << text;
    }
    const QList<std::pair<const char*, const char*>> program = {
        {"Label1", "Name of the Web-site:"},
        {"Label2", "URL of The Web-site (Without the HTTP://)"},
        {"Label3", "Webmasters E-mail adress:"},
        {"Label4", "Phisical path to your Web-Root (Where output html files are stored)"},
        {"Label5", "Path & Filename of your Web-Browser"},
        {"Command3", "Browse"},
        {"Command2", "Close & Save"},
        {"Command1", "Close & Lose changes"},
    };
    for (const auto& [control, text] : program) {
        QTest::addRow("Program Configuration %s", control) << "ProgramConfigWindow"
                                                           << "Program" << control << text;
    }
    QTest::newRow("About title") << "AboutWindow"
                                 << "About"
                                 << "Title"
                                 << "About Kolvane";
    QTest::newRow("About version") << "AboutWindow"
                                   << "About"
                                   << "Version"
                                   << "Version 3.1 Beta 2";
}

void WindowLookTest::texts() {
    QFETCH(QString, window);
    QFETCH(QString, toolbar);
    QFETCH(QString, control);
    QFETCH(QString, text);
    TempFolder folder;
    TestProgram program(folder.path());
    // The result is not needed: open() has already ended the run if the window is not visible.
    open(program, qPrintable(window), toolbar);

    QCOMPARE(shownText(program.control(qPrintable(window), qPrintable(control))), text);
}

// One table serves several kinds of check. An invalid colour or an empty family switches its check
// off in colorsAndFonts(), so a row states only what matters for its control.
void WindowLookTest::colorsAndFonts_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("toolbar");  // empty: shown from the start
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("text");  // invalid: not checked
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("family");  // empty: the system's font
    QTest::addColumn<double>("points");
    // A default-constructed QColor is invalid, which makes `none` the mark for a colour that is
    // not checked.
    const QColor yellow(255, 255, 0), darkBlue(0, 0, 192), darkPurple(64, 0, 64), none;
    QTest::newRow("credit line") << "CreditsPanel"
                                 << ""
                                 << "Label1" << yellow << darkBlue << "Times New Roman" << 11.25;
    QTest::newRow("newer versions") << "CreditsPanel"
                                    << ""
                                    << "Label2" << yellow << darkBlue << "Times New Roman" << 9.75;
    QTest::newRow("About title") << "AboutWindow"
                                 << "About"
                                 << "Title" << yellow << darkPurple << "Times New Roman" << 48.0;
    // With an empty family the size is not read either, so 0.0 is a mere filler.
    QTest::newRow("About version") << "AboutWindow"
                                   << "About"
                                   << "Version" << yellow << darkPurple << "" << 0.0;
    QTest::newRow("disabled credit label")
        << "Form4"
        << "Start"
        << "Label3" << yellow << darkBlue << "Times New Roman" << 8.25;
    // These buttons carry their own colour as caption colour; the background stays unchecked.
    for (auto [control, color] :
         {std::pair{"Option4", QColor(0, 0, 255)}, std::pair{"Option5", QColor(0, 255, 0)},
          std::pair{"Option6", QColor(0, 255, 255)}, std::pair{"Option7", QColor(255, 0, 0)},
          std::pair{"Option8", QColor(255, 0, 255)}, std::pair{"Option9", QColor(255, 255, 0)},
          std::pair{"Option10", QColor(255, 255, 255)},
          std::pair{"Option11", QColor(128, 128, 128)}}) {
        QTest::addRow("colour button %s", control)
            << "Form4"
            << "Start" << control << color << none << "" << 0.0;
    }
    // An empty control name means the window itself.
    QTest::newRow("Program Configuration") << "ProgramConfigWindow"
                                           << "Program"
                                           << "" << none << QColor(192, 192, 192) << "" << 0.0;
    QTest::newRow("Line1") << "ProgramConfigWindow"
                           << "Program"
                           << "Line1" << QColor(128, 128, 128) << none << "" << 0.0;
    QTest::newRow("main window's client area")
        << "MainWindow"
        << ""
        << "ClientArea" << none << QColor(128, 128, 128) << "" << 0.0;
}

void WindowLookTest::colorsAndFonts() {
    QFETCH(QString, window);
    QFETCH(QString, toolbar);
    QFETCH(QString, control);
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(QString, family);
    QFETCH(double, points);
    TempFolder folder;
    TestProgram program(folder.path());
    // The credits panel and the main window are there from the start and have no toolbar button to
    // click.
    if (!toolbar.isEmpty()) {
        open(program, qPrintable(window), toolbar);
    }
    QWidget* widget = control.isEmpty() ? program.window(qPrintable(window))
                                        : program.control(qPrintable(window), qPrintable(control));

    // A palette keeps separate colours for disabled widgets. The disabled credit label must show
    // its yellow on blue in that state, so the group is chosen by the widget's actual state.
    const QPalette::ColorGroup group = widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
    if (text.isValid()) {
        // The role is asked of the widget, since the kind of widget decides which palette entry
        // its text is drawn with.
        QCOMPARE(widget->palette().color(group, widget->foregroundRole()), text);
    }
    if (background.isValid()) {
        // The palette entry alone proves little: a child widget does not fill its background from
        // the palette unless this flag is set.
        QVERIFY(widget->autoFillBackground());
        QCOMPARE(widget->palette().color(group, widget->backgroundRole()), background);
    }
    if (!family.isEmpty()) {
        // family() returns the name asked for, not the font found for it, so this holds on a
        // machine without Times New Roman as well.
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pointSizeF(), points);
        QVERIFY(widget->font().bold());
        QVERIFY(widget->font().italic());
    }
}

void WindowLookTest::colourOptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("caption");
    QTest::newRow("Blue") << "Option4" << QColor(0, 0, 255);
    QTest::newRow("Yellow") << "Option9" << QColor(255, 255, 0);
    QTest::newRow("White") << "Option10" << QColor(255, 255, 255);
    QTest::newRow("Gray") << "Option11" << QColor(128, 128, 128);
}

// The caption in its colour; the mark as on any option, so that it shows on White and
// Gray; disabled with its frame, like every disabled control.
void WindowLookTest::colourOptions() {
    QFETCH(QString, control);
    QFETCH(QColor, caption);
    TempFolder folder;
    TestProgram program(folder.path());
    open(program, "Form4", "Start");
    // Both options come from the same window, so style and font settings of the program apply to
    // the two alike.
    auto* colour = program.control<QRadioButton>("Form4", qPrintable(control));
    // The option without caption colour beside the frame.
    auto* plain = program.control<QRadioButton>("Form4", "Option1");

    // A copy taken while the option is enabled; the click on Option2 at the end disables it.
    const QPalette enabled = colour->palette();
    QCOMPARE(enabled.color(QPalette::Active, QPalette::WindowText), caption);
    // Inactive is checked too, or the caption could lose its colour when another window gets the
    // focus.
    QCOMPARE(enabled.color(QPalette::Inactive, QPalette::WindowText), caption);
    // The roles a style may draw the mark with. They must match the plain option's, or a White
    // caption would bring a white mark on a white ground.
    for (QPalette::ColorRole mark : {QPalette::Text, QPalette::Base, QPalette::Button}) {
        QCOMPARE(enabled.color(QPalette::Active, mark),
                 plain->palette().color(QPalette::Active, mark));
    }
    // Drawn, the checked mark is the plain option's, pixel for pixel.
    colour->setChecked(true);
    // initFrom() copies the size, state and font of the widget; from these the style works out
    // where the round mark lies.
    QStyleOptionButton option;
    option.initFrom(colour);
    const QRect mark =
        colour->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, colour);
    // Grabbed before the next clicks, because choosing Option2 disables the colour options and
    // would grey the mark.
    const QImage colourMark = colour->grab(mark).toImage();
    program.control<QRadioButton>("Form4", "Option2")->click();
    plain->click();
    QVERIFY(plain->isChecked());
    // `mark` was worked out for the colour option's size. The style places the mark by the height
    // of the widget, so with another height the same rectangle would cut out a different part.
    plain->resize(colour->size());
    QCOMPARE(plain->grab(mark).toImage(), colourMark);

    // Choosing the picture disables the colour options, and the caption must then fall back to the
    // common disabled colour.
    program.control<QRadioButton>("Form4", "Option2")->click();
    QVERIFY(!colour->isEnabled());
    QCOMPARE(colour->palette().color(QPalette::Disabled, QPalette::WindowText),
             plain->palette().color(QPalette::Disabled, QPalette::WindowText));
    // Needed beside the comparison above, which would also hold if both options were wrongly drawn
    // in the caption colour. For the Gray row the disabled colour must therefore differ from
    // 128,128,128.
    QVERIFY(colour->palette().color(QPalette::Disabled, QPalette::WindowText) != caption);
}

void WindowLookTest::frameCaptionsOnTheEdge_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("frame");
    QTest::newRow("Web Logo") << "Form4"
                              << "Start"
                              << "Frame2";
    QTest::newRow("Background Color") << "Form4"
                                      << "Start"
                                      << "Frame1";
    QTest::newRow("file type") << "Form3"
                               << "Area"
                               << "Frame1";
}

// The frame's top edge runs through its caption, within the frame's width.
void WindowLookTest::frameCaptionsOnTheEdge() {
    // The position is checked twice: first by the rectangles the style reports, then by the pixels
    // drawn, since a style could report one place and paint another.
    QFETCH(QString, window);
    QFETCH(QString, toolbar);
    QFETCH(QString, frame);
    TempFolder folder;
    TestProgram program(folder.path());
    open(program, qPrintable(window), toolbar);
    auto* box = program.control<QGroupBox>(qPrintable(window), qPrintable(frame));

    // Filled by hand because QGroupBox keeps its own initStyleOption() protected. Title and
    // subcontrols must be set, as initFrom() knows only what is common to all widgets.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect edge =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const QRect caption =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // Both comparisons are strict: with a caption from 0 to 15 the edge may lie at 1 to 14. An
    // edge level with the top or bottom of the caption fails, and the message gives the three
    // values.
    QVERIFY2(edge.top() > caption.top() && edge.top() < caption.bottom(),
             qPrintable(QString("edge at %1, caption from %2 to %3")
                            .arg(edge.top())
                            .arg(caption.top())
                            .arg(caption.bottom())));
    QVERIFY(caption.left() > edge.left());
    QVERIFY(caption.right() < edge.right());
    // Drawn there: right of the caption the edge is at the caption's middle, not below.
    QImage drawn(box->size(), QImage::Format_ARGB32);
    // Without DrawChildren the options inside the frame are left out and cannot cover the pixels
    // read below. DrawWindowBackground fills the image, whose memory starts uninitialised.
    box->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QColor background = box->palette().color(QPalette::Window);
    // Halfway between the end of the caption and the right side, clear of the letters and of the
    // corner. A caption ending at 80 in a frame ending at 120 gives x = 100.
    const int x = (caption.right() + edge.right()) / 2;
    // Something other than background must be painted on the edge's row.
    QVERIFY(drawn.pixelColor(x, edge.top()) != background);
    // Two pixels under the caption there must be bare background, which rules out a line drawn
    // below the caption.
    QCOMPARE(drawn.pixelColor(x, caption.bottom() + 2), background);
}

// Supplies main() with a QApplication, which must exist before a widget is made.
QTEST_MAIN(WindowLookTest)
#include "WindowLookTest.moc"
