// The desktop program's command line: --app-folder as kolvane-gen takes it, and the
// built program refusing what it cannot use before it opens a window.
#include <QTest>

#include <chrono>
#include <thread>

#include "app/StartArguments.h"
#include "core/base/FolderHold.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

using namespace kolvane;

class StartArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    void appFolder_data();
    void appFolder();
    void programRefusesWhatItCannotUse();
    void programHoldsTheAppFolderItIsGiven();

private:
    // Shared by all the tests and rows of this object; nothing is written into it, so paths such
    // as BOARD/bord stay missing.
    test::TempFolder board_;
};

namespace {

// Expected back unchanged when no option names another folder.
const std::filesystem::path ProgramFolder = "/opt/kolvane/lib/kolvane";

}  // namespace

// Each row fills either the folder or the error and leaves the other empty, and appFolder()
// compares both. A refused command line must therefore yield no folder, and an accepted one no
// message.
void StartArgumentsTest::appFolder_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("folder");  // with "BOARD" for the test's board
    QTest::addColumn<QString>("error");

    QTest::newRow("none") << QStringList{} << QString::fromStdString(ProgramFolder.string()) << "";
    QTest::newRow("given") << QStringList{"--app-folder", "BOARD"} << "BOARD"
                           << "";
    // "." falls away and "lists/.." cancels out, leaving BOARD, although no lists folder exists
    // there. The comparison is of whole strings, so even a trailing slash would fail the row.
    QTest::newRow("after =, without its steps")
        << QStringList{"--app-folder=BOARD/./lists/.."} << "BOARD"
        << "";
    QTest::newRow("missing folder") << QStringList{"--app-folder", "BOARD/bord"} << ""
                                    << "app folder BOARD/bord: the folder does not exist";
    QTest::newRow("no value") << QStringList{"--app-folder"} << ""
                              << "option --app-folder needs a value";
    // The two spellings count as one option, and repeating the same value is still an error.
    QTest::newRow("twice") << QStringList{"--app-folder", "BOARD", "--app-folder=BOARD"} << ""
                           << "option --app-folder given twice";
    QTest::newRow("unknown option") << QStringList{"--check"} << ""
                                    << "unknown option --check";
    QTest::newRow("stray word") << QStringList{"BOARD"} << ""
                                << "unexpected argument BOARD";
}

void StartArgumentsTest::appFolder() {
    QFETCH(QStringList, words);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    const QString board = QString::fromStdString(board_.path().string());
    std::vector<std::string> arguments;
    for (const QString& word : words) {
        // replace() edits in place, so it works on a copy of the const word.
        arguments.push_back(QString(word).replace("BOARD", board).toStdString());
    }
    const StartArguments parsed = parseStartArguments(arguments, ProgramFolder);
    // The error is compared first, so that a row that goes wrong reports the message and not just
    // an empty folder.
    QCOMPARE(QString::fromStdString(parsed.error), error.replace("BOARD", board));
    QCOMPARE(QString::fromStdString(parsed.appFolder.string()), folder.replace("BOARD", board));
}

// Runs the built program itself: the exit code must be 2, and the usage text must follow the
// message directly on the error output.
void StartArgumentsTest::programRefusesWhatItCannotUse() {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--app-folder", (board_ / "bord").string()},
         "kolvane: app folder " + (board_ / "bord").string() + ": the folder does not exist\n"},
        {{"--bogus"}, "kolvane: unknown option --bogus\n"},
    };
    for (const auto& [words, message] : cases) {
        const test::ChildResult result = test::runChild(KOLVANE_PROGRAM, words);
        QCOMPARE(result.exitCode, 2);
        // A search instead of an equality check, so other output around the message does no harm;
        // the whole error text is shown on failure.
        QVERIFY2(result.err.find(message + DesktopUsage) != std::string::npos, result.err.c_str());
    }
}

// Until it ends, so that kolvane-gen changes no area under its Area Configuration window.
void StartArgumentsTest::programHoldsTheAppFolderItIsGiven() {
    test::TempFolder output;
    test::ChildOptions options;
    // Lets the program open its windows on a machine without a display.
    options.environment = {"QT_QPA_PLATFORM=offscreen"};
    test::ChildProcess program(KOLVANE_PROGRAM, {"--app-folder", board_.path().string()},
                               output / "kolvane", options);
    FolderHold probe;
    // The probe takes a hold of its own and must succeed whether or not the program already has
    // one, so holds on a folder do not shut each other out.
    QVERIFY(probe.hold(board_.path()));
    // Waits up to 400 times 50 ms, or 20 seconds, for the program to start, and goes on as soon as
    // its hold is seen.
    for (int i = 0; i < 400 && !probe.othersHold(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // When the wait runs out, the program's own error output is the failure message.
    QVERIFY2(probe.othersHold(), program.err().c_str());
    program.kill();
    // The process must be gone before the probe looks again. Its hold has to end with it even
    // though it was killed and not closed by an operator.
    program.wait();
    QVERIFY(!probe.othersHold());
}

QTEST_MAIN(StartArgumentsTest)
#include "StartArgumentsTest.moc"
