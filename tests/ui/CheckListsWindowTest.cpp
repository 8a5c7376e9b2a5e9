// "Check Lists" in the main window: the check of every area's list, shown in a window
// one finding a line, as kolvane-gen --check prints them.
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "core/settings/AreaBase.h"
#include "core/settings/ListsFile.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"
#include "tests/ui/TestProgram.h"
#include "ui/CheckListsWindow.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::TempFolder;

// The tests drive the main program over a board written to a temporary folder and read the
// findings back as lines of text.
class CheckListsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheFindingsOfEveryArea();
    void checksAgainAsTheListsAreNow();
    void showsWhyTheReadingsCannotBeRead();
    void showsTheControlsInNamesVisibly();
    void showsTheLinesOfTheCommand();
};

namespace {

void writeBoard(const TempFolder& folder) {
    kolvane::test::writeAreas(
        folder.path(),
        {{.name = "Clean",
          .listPath = "lists\\clean.bbs",
          .virtualPath = "/c/",
          .list = crlfLines({"DOOM19S.ZIP  Doom v1.9", "KEEN1.ZIP    Keen 1"})},
         {.name = "Long names",
          .listPath = "lists\\long.bbs",
          .virtualPath = "/l/",
          .page = "002.html",
          .list = crlfLines({"TEMPERATURE_SYSTEM.INO Sensors", "SHORT.ZIP    Short"})}});
}

// Splits the text as the window holds it, empty lines included, so the number of lines is part of
// what the tests check.
QStringList shownLines(TestProgram& program) {
    auto* findings = program.control<QPlainTextEdit>("CheckListsWindow", "Findings");
    return findings->toPlainText().split('\n');
}

}  // namespace

void CheckListsWindowTest::showsTheFindingsOfEveryArea() {
    TempFolder folder;
    writeBoard(folder);
    TestProgram program(folder.path());
    // The window does not exist until the menu entry is chosen for the first time.
    QCOMPARE(program.window("CheckListsWindow"), nullptr);

    program.chooseMenu(Qt::Key_C, Qt::Key_L);
    QWidget* window = program.window("CheckListsWindow");
    QVERIFY(window != nullptr);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Check Lists"));

    const QString list = QStringLiteral("lists/long.bbs");
    const QStringList lines = shownLines(program);
    // One finding and one summary for each of the two areas. Findings come first, so the finding
    // of area 002 stands above the summary of area 001.
    QCOMPARE(lines.size(), 3);
    // The area base names the list with a backslash, while the finding shows it with a forward
    // slash. The checks compare beginnings, leaving the rest of the wording free.
    QVERIFY2(lines[0].startsWith(list + ":1: long-name: the name TEMPERATURE_SYSTEM.INO "),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("area 001 Clean: 2 lines, 2 entries, no findings"),
             qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("area 002 Long names: 2 lines, 2 entries, 1 finding"),
             qPrintable(lines[2]));
    // Nothing written: no page, no settings file.
    QVERIFY(!folder.exists(ListReadingsFileName));
}

void CheckListsWindowTest::checksAgainAsTheListsAreNow() {
    TempFolder folder;
    writeBoard(folder);
    TestProgram program(folder.path());
    program.chooseMenu(Qt::Key_C, Qt::Key_L);
    QTRY_VERIFY(program.window("CheckListsWindow")->isVisible());

    // Written while the window is open. Lenient reading accepts the long name, so its finding goes
    // and three lines become two.
    folder.write(ListReadingsFileName, crlfLines({"[lists\\long.bbs]", "read = lenient"}));
    QTest::mouseClick(program.control<QPushButton>("CheckListsWindow", "CheckAgainButton"),
                      Qt::LeftButton);
    const QStringList lines = shownLines(program);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[1].startsWith("area 002 Long names: 2 lines, 2 entries, no findings"),
             qPrintable(lines[1]));
    // The summary ends with the reading that applied, which shows that the new file was read.
    QVERIFY(lines[1].endsWith("read = lenient)"));

    // Shown again, it checks again.
    QTest::mouseClick(program.control<QPushButton>("CheckListsWindow", "CloseButton"),
                      Qt::LeftButton);
    QTRY_VERIFY(!program.window("CheckListsWindow")->isVisible());
    // An emptied file takes the lenient reading away again, so the finding returns and there are
    // three lines once more.
    folder.write(ListReadingsFileName, "");
    program.chooseMenu(Qt::Key_C, Qt::Key_L);
    QTRY_VERIFY(program.window("CheckListsWindow")->isVisible());
    QCOMPARE(shownLines(program).size(), 3);
}

void CheckListsWindowTest::showsWhyTheReadingsCannotBeRead() {
    TempFolder folder;
    writeBoard(folder);
    folder.write(ListReadingsFileName, crlfLines({"[*]", "read = sloppy"}));
    TestProgram program(folder.path());
    program.chooseMenu(Qt::Key_C, Qt::Key_L);
    QTRY_VERIFY(program.window("CheckListsWindow")->isVisible());
    const QStringList lines = shownLines(program);
    QCOMPARE(lines.size(), 1);
    const QString file = QString::fromStdString((folder.path() / ListReadingsFileName).string());
    QVERIFY2(lines[0].startsWith(file + ":2: "), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains("sloppy"), qPrintable(lines[0]));
}

// A line separator breaks a line in the window as a line end does on a terminal.
void CheckListsWindowTest::showsTheControlsInNamesVisibly() {
    TempFolder folder;
    // An escape character inside an area name, which reaches the window through the summary line.
    folder.write(AreaBaseFileName,
                 crlfLines({"Files\x1b[2J", "lists\\files.bbs", "N", "/f/", "001.html"}));
    folder.write("lists/files.bbs",
                 crlfLines({"A\x1b]52;c;eA==\aLONG_NAME.ZIP One",
                            "B\xe2\x80\xa8"
                            "FORGED_NAME.ZIP Two",
                            "GOOD1.ZIP    Three", "GOOD2.ZIP    Four", "GOOD3.ZIP    Five"}));
    TestProgram program(folder.path());
    program.chooseMenu(Qt::Key_C, Qt::Key_L);
    QTRY_VERIFY(program.window("CheckListsWindow")->isVisible());

    const QString list = QStringLiteral("lists/files.bbs");
    const QStringList lines = shownLines(program);
    // Two findings and one summary. An unescaped separator in the second name would split its
    // finding and make four.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(
        lines[0].startsWith(list + ":1: long-name: the name A\\x1B]52;c;eA==\\x07LONG_NAME.ZIP "),
        qPrintable(lines[0]));
    // The separator is shown byte by byte, as \xE2\x80\xA8.
    QVERIFY2(lines[1].startsWith(list + ":2: long-name: the name B\\xE2\\x80\\xA8"
                                        "FORGED_NAME.ZIP "),
             qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("area 001 Files\\x1B[2J: 5 lines, 5 entries, 2 findings"),
             qPrintable(lines[2]));
    for (const QString& line : lines) {
        for (const QChar c : line) {
            QVERIFY2(c.isPrint(), qPrintable(line));
        }
    }
}

// The window and kolvane-gen --check tell the same, line for line, findings on the
// settings files among them.
void CheckListsWindowTest::showsTheLinesOfTheCommand() {
    TempFolder folder;
    writeBoard(folder);
    folder.write("pcfg.dat", crlfLines({"Test Board", "", "", "site\\", ""}));
    folder.write(ListReadingsFileName,
                 crlfLines({"[lists/clean.bbs]", "files = files", "missing = mark",
                            "[lists/gone.bbs]", "read = lenient"}));
    // Gives clean.bbs a files folder that exists but holds neither of the two files the list
    // names, so the whole list counts as missing.
    folder.write("files/clean.bbs", "");
    TestProgram program(folder.path());
    program.chooseMenu(Qt::Key_C, Qt::Key_L);
    QTRY_VERIFY(program.window("CheckListsWindow")->isVisible());

    QProcess command;
    command.start(KOLVANE_GEN_PROGRAM,
                  {"--check", "--app-folder", QString::fromStdString(folder.path().string())});
    QVERIFY(command.waitForFinished());
    // The command exits with 1 on this board, which has findings.
    QCOMPARE(command.exitCode(), 1);
    // The output ends with a line end, which would otherwise add an empty last part that the
    // window does not show.
    const QStringList printed =
        QString::fromUtf8(command.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList shown = shownLines(program);
    QCOMPARE(shown, printed);
    // Line number 0 marks a finding on the list as a whole; it is reported once, not once for each
    // missing file.
    QVERIFY2(shown.filter(QRegularExpression("^lists/clean\\.bbs:0: all-missing: ")).size() == 1,
             qPrintable(shown.join('\n')));
    QVERIFY2(shown.filter(QRegularExpression("^lists\\.ini:4: section: ")).size() == 1,
             qPrintable(shown.join('\n')));
    // Read at the window's size, with nothing out of sight to the right.
    auto* findings = program.control<QPlainTextEdit>("CheckListsWindow", "Findings");
    // A scroll bar whose maximum is 0 has nowhere to go, so the longest line fits the width.
    QCOMPARE(findings->horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(CheckListsWindowTest)
#include "CheckListsWindowTest.moc"
