// The Site Extras window: its controls give the extras, and every Start from the
// windows uses what it holds at that moment.
#include <QCheckBox>
#include <QSpinBox>
#include <QTest>

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"
#include "tests/ui/TestProgram.h"
#include "ui/PageConfigWindow.h"
#include "ui/SiteExtrasWindow.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::TempFolder;

namespace {

// One area with one file of 144000 bytes dated 01-Feb-93: the numbers that the totals "1 file,
// 144,000 bytes, newest 1993-02-01" are later checked against.
void writeBoard(const TempFolder& folder) {
    kolvane::test::TestBoard{
        .settings = {{"Test Site", "", "web@site.example", "site\\", ""}},
        .areas = {{.name = "Tools",
                   .listPath = "tools.bbs",
                   .layout = "E",
                   .list = crlfLines({"PKZ204G.EXE    144000 01-Feb-93  The archiver"})}}}
        .write(folder.path());
}

// Clicks near the left edge instead of the centre, which is where QTest clicks by default: a check
// box reacts only on its indicator and caption, and its centre can lie beyond both.
void click(TestProgram& program, const char* control) {
    QTest::mouseClick(program.control("SiteExtrasWindow", control), Qt::LeftButton, Qt::NoModifier,
                      QPoint(4, 8));
}

}  // namespace

class SiteExtrasWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensFromTheMenuWithNothingChosen();
    void controlsGiveTheExtras();
    void everyStartUsesTheChoicesOfThatMoment();
};

void SiteExtrasWindowTest::opensFromTheMenuWithNothingChosen() {
    TempFolder folder;
    TestProgram program(folder.path());
    auto* window = static_cast<SiteExtrasWindow*>(program.window("SiteExtrasWindow"));
    QVERIFY(window != nullptr);
    // The window exists from the start and is merely hidden, so the menu entry has only to show
    // it.
    QVERIFY(!window->isVisible());
    program.chooseMenu(Qt::Key_C, Qt::Key_E);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Site Extras"));
    QVERIFY(window->extras() == SiteExtras());
    // The day count can be edited only while CheckNewFiles is ticked.
    QVERIFY(!program.control("SiteExtrasWindow", "DaysNewFiles")->isEnabled());
    // The Page Configuration window keeps its size.
    QCOMPARE(program.window("Form4")->size(), PageConfigWindow::ClientSize);

    click(program, "CommandClose");
    QVERIFY(!window->isVisible());
}

void SiteExtrasWindowTest::controlsGiveTheExtras() {
    TempFolder folder;
    TestProgram program(folder.path());
    program.chooseMenu(Qt::Key_C, Qt::Key_E);
    auto* window = static_cast<SiteExtrasWindow*>(program.window("SiteExtrasWindow"));
    QTRY_VERIFY(window->isVisible());

    click(program, "CheckTotals");
    click(program, "CheckNewFiles");
    auto* days = program.control<QSpinBox>("SiteExtrasWindow", "DaysNewFiles");
    QVERIFY(days->isEnabled());
    QCOMPARE(days->value(), SiteExtrasWindow::InitialNewFilesDays);
    days->setFocus();
    // With the initial value selected, the typed 7 replaces it; otherwise the digit would be added
    // to the number already there.
    days->selectAll();
    QTest::keyClicks(days, "7");
    click(program, "CheckSearch");
    // CheckTotals gives the first field, CheckNewFiles with its day count the second and
    // CheckSearch the fourth; the third stays false because its box was not touched.
    QVERIFY(window->extras() == (SiteExtras{true, 7, false, true}));

    // Access keys reach the check boxes too.
    QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(window, Qt::Key_T, Qt::AltModifier);
    // The keys toggle as clicks do: Alt+F turns the third field on, and Alt+T turns off the first,
    // which the earlier click had set, so {true, 7, false, true} becomes {false, 7, true, true}.
    QVERIFY(window->extras() == (SiteExtras{false, 7, true, true}));

    click(program, "CheckNewFiles");
    QVERIFY(!days->isEnabled());
    // Unticking the box takes the 7 out of the extras.
    QVERIFY(!window->extras().newFilesDays);
}

void SiteExtrasWindowTest::everyStartUsesTheChoicesOfThatMoment() {
    TempFolder folder;
    writeBoard(folder);
    TestProgram program(folder.path());
    const auto start = [&] {
        // assign() drops whatever an earlier run left in the script, so each start begins with
        // exactly these two answers.
        program.ui().script.answers.assign({MessageAnswer::Ok, MessageAnswer::No});
        program.clickToolbar("Start");
        QTest::mouseClick(program.control("Form4", "Command1"), Qt::LeftButton);
    };
    // A run without extras comes first; its pages are the baseline for the comparison at the end.
    start();
    const std::string plainPage = folder.read("site/001.html");
    const std::string plainIndex = folder.read("site/idxfilebase.html");
    // The exact listing also shows that files.json is not written unless it is asked for.
    QCOMPARE(folder.listing("site"), std::string("001.html idxfilebase.html"));

    program.chooseMenu(Qt::Key_C, Qt::Key_E);
    QTRY_VERIFY(program.window("SiteExtrasWindow")->isVisible());
    click(program, "CheckTotals");
    click(program, "CheckFeed");
    click(program, "CommandClose");
    // Two runs on one set of choices: neither closing the window nor a finished run may reset
    // them.
    for (int run = 0; run < 2; ++run) {
        start();
        QVERIFY(folder.read("site/idxfilebase.html")
                    .find("Tools</a></b> (1 file, 144,000 bytes, newest 1993-02-01)") !=
                std::string::npos);
        QVERIFY(folder.read("site/001.html").find("<center>1 file, 144,000 bytes") !=
                std::string::npos);
        // The list holds PKZ204G.EXE; the feed gives the name in lower case.
        QVERIFY(folder.read("site/files.json").find("\"name\": \"pkz204g.exe\"") !=
                std::string::npos);
    }

    program.chooseMenu(Qt::Key_C, Qt::Key_E);
    // Clicks toggle, so these two turn the extras off only because the boxes kept their ticks
    // while the window was closed.
    click(program, "CheckTotals");
    click(program, "CheckFeed");
    start();
    // Whole pages are compared, so a trace of the extras left from the earlier runs would show.
    QCOMPARE(folder.read("site/001.html"), plainPage);
    QCOMPARE(folder.read("site/idxfilebase.html"), plainIndex);
}

QTEST_MAIN(SiteExtrasWindowTest)
#include "SiteExtrasWindowTest.moc"
