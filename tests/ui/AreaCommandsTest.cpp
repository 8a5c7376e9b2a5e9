// The Area Configuration window and kolvane-gen's area commands give the same
// gacfg.dat: the same steps through the real window on one board and through the
// commands on another, then the bytes compared.
#include <QPushButton>
#include <QTest>
#include <sstream>

#include "cli/AreaCommands.h"
#include "cli/BatchCommand.h"
#include "core/settings/AreaBase.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PromptAnswerer.h"
#include "tests/ui/TestProgram.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::TempFolder;

// Builds the same area base in two folders, then adds an area and removes area 2 in each, once by
// clicking through the running program and once through runBatchCommand. The steps must come in
// the same order on both sides, as numbers and page names follow from the order. The program stays
// alive throughout, so the test can also check that a command on its folder is refused. At the end
// both files are compared with one expected text and with each other.
class AreaCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndCommandsWriteTheSameFile();
};

namespace {

// Page names written by hand and no line end after the last line: both ways rewrite
// the whole file.
const std::string Board =
    crlfLines({"Games", "lists\\games.bbs", "N", "/files/games/", "games.html",  //
               "Tools", "lists\\tools.bbs", "E", "/files/tools/", "tools.html",  //
               "Docs", "lists\\docs.bbs", "L", "/files/docs/"}) +
    "docs.html";

struct Command {
    int status;
    std::string out;
    std::string err;
};

// The words are taken by value, so putting the folder option in front leaves the caller's list
// alone. Both output streams are caught, which lets a test compare messages as well as the status.
Command command(const TempFolder& board, std::vector<std::string> words) {
    words.insert(words.begin(), {"--app-folder", board.path().string()});
    std::ostringstream out;
    std::ostringstream err;
    const int status = runBatchCommand(words, "/nowhere", out, err);
    return {status, out.str(), err.str()};
}

}  // namespace

void AreaCommandsTest::windowAndCommandsWriteTheSameFile() {
    TempFolder byWindow;
    byWindow.write(AreaBaseFileName, Board);
    TempFolder byCommands;
    byCommands.write(AreaBaseFileName, Board);

    TestProgram program(byWindow.path());
    program.clickToolbar("Area");
    QTRY_VERIFY(program.window("Form3")->isVisible());
    PromptAnswerer answerer;
    // The window asks for the virtual path before the format, while --add-area below takes the
    // format first. Swapping the last two answers would add a different area.
    answerer.answerNext({PromptAnswer::type("Night Owl"), PromptAnswer::type("lists\\owl.bbs"),
                         PromptAnswer::type("e:\\bbs\\owl"), PromptAnswer::type("e")});
    QTest::mouseClick(program.control<QPushButton>("Form3", "Command1"), Qt::LeftButton);
    QCOMPARE(answerer.seen().size(), size_t{4});
    PromptAnswerer removal;
    removal.answerNext({PromptAnswer::type("2")});
    QTest::mouseClick(program.control<QPushButton>("Form3", "Command2"), Qt::LeftButton);
    QCOMPARE(removal.seen().size(), size_t{1});
    // Closing saves once more. That save closes the gap in the page names which the removal left,
    // so Night Owl goes from 004.html to 003.html.
    QTest::mouseClick(program.control<QPushButton>("Form3", "Command3"), Qt::LeftButton);
    QTRY_VERIFY(!program.window("Form3")->isVisible());

    // While the program runs, its app folder is refused to the commands.
    const Command refused = command(byWindow, {"--remove-area", "1"});
    QCOMPARE(refused.status, int(BatchPagesFailed));
    QCOMPARE(refused.err, "kolvane-gen: " + std::string(AppFolderInUseText) +
                              "\nkolvane-gen: " + byWindow.path().string() + "\n");

    const Command added =
        command(byCommands, {"--add-area", "Night Owl", "lists\\owl.bbs", "e", "e:\\bbs\\owl"});
    QCOMPARE(added.status, int(BatchSuccess));
    QCOMPARE(added.out, std::string("added area 004 Night Owl, E, 004.html\n"));
    const Command removed = command(byCommands, {"--remove-area", "2"});
    QCOMPARE(removed.status, int(BatchSuccess));
    QCOMPARE(removed.out, std::string("removed area 002 Tools\n"));

    // Night Owl was added as area 004 and moves up to 003 once Tools is gone. The typed "e" is
    // stored as "E", and e:\bbs\owl as /bbs/owl/.
    const std::string expected =
        crlfLines({"Games", "lists\\games.bbs", "N", "/files/games/", "001.html",  //
                   "Docs", "lists\\docs.bbs", "L", "/files/docs/", "002.html",     //
                   "Night Owl", "lists\\owl.bbs", "E", "/bbs/owl/", "003.html"});
    QCOMPARE(byWindow.read(AreaBaseFileName), expected);
    QCOMPARE(byCommands.read(AreaBaseFileName), byWindow.read(AreaBaseFileName));

    const Command listed = command(byCommands, {"--list-areas"});
    QCOMPARE(listed.out, std::string("001\tGames\tlists\\games.bbs\tN\t/files/games/\t001.html\n"
                                     "002\tDocs\tlists\\docs.bbs\tL\t/files/docs/\t002.html\n"
                                     "003\tNight Owl\tlists\\owl.bbs\tE\t/bbs/owl/\t003.html\n"));
}

QTEST_MAIN(AreaCommandsTest)
#include "AreaCommandsTest.moc"
