// Runs started from the Page Configuration window's "&Start": the sequence of boxes,
// which windows are shown, and the pages written, also against kolvane-gen.
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <fstream>
#include <iterator>
#include <map>

#include "core/run/Messages.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestBoard.h"
#include "tests/support/TestLocales.h"
#include "tests/ui/TestProgram.h"
#include "ui/PageConfigWindow.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::TempFolder;

namespace {

// One line per setting, in file order. The fourth is the web root, relative to the board's folder
// and with a backslash, so the pages are expected below "site".
const std::vector<std::string> SettingsLines = {"Test Site", "site.example", "web@site.example",
                                                "site\\", "test-browser"};
const std::string Settings = crlfLines(SettingsLines);

// Two areas: a Normal list and an Extended list with sizes, for the download times.
void writeBoard(const TempFolder& folder, bool withSettings = true) {
    // The settings are optional so that a row can start from a board that was not set up.
    // PKZ204G.EXE is given 144000 bytes because the download times are checked against that size;
    // the Games list carries none.
    kolvane::test::TestBoard{
        .settings = withSettings ? std::optional(SettingsLines) : std::nullopt,
        .areas = {{.name = "Games",
                   .listPath = "lists\\games.bbs",
                   .virtualPath = "/files/games/",
                   .list = crlfLines({"CHESS.ZIP     A game of chess"})},
                  {.name = "Tools",
                   .listPath = "lists\\tools.bbs",
                   .layout = "E",
                   .virtualPath = "/files/tools/",
                   .page = "002.html",
                   .list = crlfLines({"PKZ204G.EXE    144000 01-Feb-93  The archiver"})}}}
        .write(folder.path());
    // The site folder is there whether the settings are or not.
    std::filesystem::create_directories(folder / "site");
}

// Takes the expected texts from the message functions themselves, so the rows fix the order of the
// boxes and not their wording.
std::vector<std::string> texts(std::initializer_list<MessageBox> boxes) {
    std::vector<std::string> result;
    for (const MessageBox& box : boxes) {
        result.push_back(box.text);
    }
    return result;
}

void click(TestProgram& program, const char* control) {
    QTest::mouseClick(program.control("Form4", control), Qt::LeftButton);
}

// Every file below `folder`, by its path relative to it.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Binary mode keeps the CRLF line ends, so a difference in them shows in the
            // comparison.
            std::ifstream in(entry.path(), std::ios::binary);
            // Relative keys make two folders comparable, and the map sorts them, since the
            // directory iterator promises no order.
            files[std::filesystem::relative(entry.path(), folder).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

}  // namespace

using Answers = QList<MessageAnswer>;
using Texts = std::vector<std::string>;
Q_DECLARE_METATYPE(Texts)

class RunFromWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void runFromStart_data();
    void runFromStart();
    void readingFileWithAnErrorIsShownAndWritesNothing();
    void unsavedSiteNameIsUsed();
    void choicesOfTheWindowReachThePages();
    void nextRunStartsFromTheSameChoices();
    void downloadTimesUseTheSystemDecimalMark_data();
    void downloadTimesUseTheSystemDecimalMark();
    void writesTheSamePagesAsTheBatchCommand_data();
    void writesTheSamePagesAsTheBatchCommand();
};

// Runs after each test and data row, failed and skipped ones included, so a locale set for the
// decimal marks cannot reach the tests after it.
void RunFromWindowsTest::cleanup() {
    qunsetenv("LC_ALL");
    qunsetenv("LOCPATH");
}

void RunFromWindowsTest::runFromStart_data() {
    QTest::addColumn<bool>("setUp");
    QTest::addColumn<bool>("createIndex");
    QTest::addColumn<bool>("browserFails");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<Texts>("boxes");
    QTest::addColumn<bool>("pagesWritten");
    QTest::addColumn<bool>("indexWritten");
    QTest::addColumn<bool>("browserStarted");

    QTest::newRow("not set up") << false << true << false << Answers{}
                                << texts({setupFirstMessage()}) << false << false << false;
    QTest::newRow("index, no preview")
        << true << true << false << Answers{MessageAnswer::Ok, MessageAnswer::No}
        << texts({takesTimeMessage(), previewQuestion()}) << true << true << false;
    QTest::newRow("index, preview")
        << true << true << false << Answers{MessageAnswer::Ok, MessageAnswer::Yes}
        << texts({takesTimeMessage(), previewQuestion()}) << true << true << true;
    // browserStarted counts the attempt, so it stays true although the start fails. The third box
    // has no scripted answer; two are listed for three boxes.
    QTest::newRow("index, preview, browser fails")
        << true << true << true << Answers{MessageAnswer::Ok, MessageAnswer::Yes}
        << texts({takesTimeMessage(), previewQuestion(), browserMissingMessage()}) << true << true
        << true;
    // Without an index page there is nothing to preview, so the closing box only says that the
    // files are ready.
    QTest::newRow("no index: Yes")
        << true << false << false
        << Answers{MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Ok}
        << texts({noIndexQuestion(), takesTimeMessage(), filesReadyMessage()}) << true << false
        << false;
    // No and Cancel have the same outcome: no page is written, the time notice is left out, and
    // the closing box still appears.
    QTest::newRow("no index: No") << true << false << false << Answers{MessageAnswer::No}
                                  << texts({noIndexQuestion(), filesReadyMessage()}) << false
                                  << false << false;
    QTest::newRow("no index: Cancel")
        << true << false << false << Answers{MessageAnswer::Cancel}
        << texts({noIndexQuestion(), filesReadyMessage()}) << false << false << false;
}

void RunFromWindowsTest::runFromStart() {
    QFETCH(bool, setUp);
    QFETCH(bool, createIndex);
    QFETCH(bool, browserFails);
    QFETCH(Answers, answers);
    QFETCH(Texts, boxes);
    QFETCH(bool, pagesWritten);
    QFETCH(bool, indexWritten);
    QFETCH(bool, browserStarted);
    TempFolder folder;
    writeBoard(folder, setUp);
    TestProgram program(folder.path());
    program.ui().script.answers.assign(answers.begin(), answers.end());
    if (browserFails) {
        program.ui().script.browserResult =
            Status::failure("test-browser", "No such file or directory");
    }
    program.clickToolbar("Start");
    // The index page is chosen by default, so one click on Check2 switches it off.
    if (!createIndex) {
        click(program, "Check2");
    }

    click(program, "Command1");

    QCOMPARE(program.ui().record.boxTexts(), boxes);
    // The window goes only once the settings check has passed, before any question.
    QCOMPARE(program.ui().pageConfigurationVisible.front(), !setUp);
    QCOMPARE(program.window("Form4")->isVisible(), !setUp);
    QVERIFY(program.window("CreditsPanel")->isVisible());
    // Among these rows, only the failed browser start brings up the program settings, where the
    // browser's path is kept.
    QCOMPARE(program.window("ProgramConfigWindow")->isVisible(), browserFails);
    QCOMPARE(folder.exists("site/001.html"), pagesWritten);
    QCOMPARE(folder.exists("site/002.html"), pagesWritten);
    QCOMPARE(folder.exists("site/idxfilebase.html"), indexWritten);
    if (pagesWritten) {
        const std::string page = folder.read("site/001.html");
        QVERIFY(
            page.starts_with("<HTML><TITLE>Test Site</title>\r\n<body bgcolor=\"SILVER\">\r\n"
                             "<center><h1>Test Site</h1></center>\r\n"));
        QVERIFY(page.find("chess.zip") != std::string::npos);
        // The area page mentions the index page only when one is made; otherwise it would point to
        // a file that is not there.
        QCOMPARE(page.find("idxfilebase.html") != std::string::npos, createIndex);
    }
    if (browserStarted) {
        QCOMPARE(program.ui().record.browserStarts.size(), size_t(1));
        QCOMPARE(program.ui().record.browserStarts[0].program, std::string("test-browser"));
        // The stored "site\" has become a folder in the host's own path form, and the browser gets
        // the index page's full file name.
        QCOMPARE(program.ui().record.browserStarts[0].argument,
                 (folder.path() / "site" / "idxfilebase.html").string());
    } else {
        QVERIFY(program.ui().record.browserStarts.empty());
    }
}

void RunFromWindowsTest::readingFileWithAnErrorIsShownAndWritesNothing() {
    TempFolder folder;
    writeBoard(folder);
    // "leniently" stands on the second line, which is why the message points to ":2:".
    folder.write("lists.ini", crlfLines({"[*]", "read = leniently"}));
    TestProgram program(folder.path());
    program.clickToolbar("Start");

    click(program, "Command1");

    const Texts shown = program.ui().record.boxTexts();
    QCOMPARE(shown.size(), size_t(1));
    QCOMPARE(shown[0], std::string(ListReadingsInvalidText) + "\n" +
                           (folder / "lists.ini").string() +
                           ":2: \"leniently\" is no value of read (exact, lenient)");
    // The reading file is checked before anything is written, so the site folder stays empty, and
    // the window stays open for another try.
    QVERIFY(program.window("Form4")->isVisible());
    QCOMPARE(folder.listing("site"), std::string());
}

void RunFromWindowsTest::unsavedSiteNameIsUsed() {
    TempFolder folder;
    writeBoard(folder);
    TestProgram program(folder.path());
    program.clickToolbar("Program");
    auto* siteName = program.control<QLineEdit>("ProgramConfigWindow", "Text1");
    siteName->selectAll();
    // Typed but not saved: the pages must take the name from the open window, not from pcfg.dat,
    // which the later comparison shows unchanged.
    QTest::keyClicks(siteName, "Unsaved & <Name>");
    program.clickToolbar("Start");

    click(program, "Command1");

    const std::string page = folder.read("site/001.html");
    QVERIFY(page.starts_with("<HTML><TITLE>Unsaved & <Name></title>\r\n"));
    QVERIFY(page.find("<center><h1>Unsaved & <Name></h1></center>") != std::string::npos);
    QCOMPARE(folder.read("pcfg.dat"), Settings);
    QVERIFY(program.window("ProgramConfigWindow")->isVisible());
}

void RunFromWindowsTest::choicesOfTheWindowReachThePages() {
    TempFolder folder;
    writeBoard(folder);
    TestProgram program(folder.path());
    program.chooseMenu(Qt::Key_S);
    // The menu choice may take effect after chooseMenu() returns, so the window is waited for
    // rather than checked once.
    QTRY_VERIFY(program.window("Form4")->isVisible());
    // Option4 picks the blue background, Option19 the logo whose address is typed next, and Check1
    // takes the mail link off. These choices leave separate traces in the page text, so a lost one
    // can be told from the others.
    click(program, "Option4");
    click(program, "Option19");
    QTest::keyClicks(program.control("Form4", "Text2"), "/img/logo.gif");
    click(program, "Check1");

    click(program, "Command1");

    const std::string page = folder.read("site/002.html");
    QVERIFY(page.find("<body bgcolor=\"BLUE\">\r\n<center><img src=\"/img/logo.gif\"></center>") !=
            std::string::npos);
    QCOMPARE(page.find("mailto:"), std::string::npos);
    QVERIFY(folder.read("site/idxfilebase.html").find("<body bgcolor=\"BLUE\">") !=
            std::string::npos);
}

void RunFromWindowsTest::nextRunStartsFromTheSameChoices() {
    TempFolder folder;
    writeBoard(folder);
    TestProgram program(folder.path());
    program.clickToolbar("Start");
    click(program, "Option2");
    QTest::keyClicks(program.control("Form4", "Text1"), "/img/tile.gif");
    click(program, "Check3");
    auto* window = static_cast<PageConfigWindow*>(program.window("Form4"));
    const PageOptions chosen = window->options();
    click(program, "Command1");
    QVERIFY(!window->isVisible());

    program.clickToolbar("Start");
    // The first run only hid the window; a new one built for the second Start would leave this
    // pointer dangling.
    QCOMPARE(window->options(), chosen);
    // Gives the second run one page to write. The two others, 002.html and idxfilebase.html, are
    // already up to date, which makes the 2 in pagesUnchangedMessage(2).
    std::filesystem::remove(folder / "site/001.html");
    click(program, "Command1");

    QVERIFY(folder.read("site/001.html").find("<body background=\"/img/tile.gif\">") !=
            std::string::npos);
    // The second Start says that it left the other area page and the index page alone.
    QCOMPARE(program.ui().record.boxes.size(), size_t(5));
    // The first run shows two boxes and the second three, so index 3 is the second box of the
    // second run.
    QCOMPARE(program.ui().record.boxes[3].text, pagesUnchangedMessage(2).text);
}

void RunFromWindowsTest::downloadTimesUseTheSystemDecimalMark_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<std::string>("times");
    QTest::newRow("C") << QByteArray("C") << std::string("<B>2.0</B> Min. At 14k4");
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << std::string("<B>2,0</B> Min. At 14k4");
}

void RunFromWindowsTest::downloadTimesUseTheSystemDecimalMark() {
    QFETCH(QByteArray, locale);
    QFETCH(std::string, times);
    if (!test::haveUtf8TestLocale("de_DE")) {
        QSKIP("cannot compile the test locales (localedef and locale sources)");
    }
    // Both variables are set before the program is built, since it may read the locale as it
    // starts. LC_ALL overrides the other locale variables of the machine running the test.
    qputenv("LOCPATH", QByteArray::fromStdString(test::testLocaleFolder().string()));
    qputenv("LC_ALL", locale);
    TempFolder folder;
    writeBoard(folder);
    TestProgram program(folder.path());
    program.clickToolbar("Start");

    click(program, "Command1");

    // 144000 bytes take 2 minutes at 14k4.
    const std::string page = folder.read("site/002.html");
    QVERIFY2(page.find(times) != std::string::npos, page.c_str());
}

// A row describes one configuration twice: as steps in the window and as flags for the command. A
// step is a control to click, or "type", a field and the text for it.
void RunFromWindowsTest::writesTheSamePagesAsTheBatchCommand_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<Answers>("answers");
    QTest::newRow("initial choices") << QStringList{} << QStringList{} << Answers{};
    QTest::newRow("colour, no separators")
        << QStringList{"Option6", "Check3"} << QStringList{"--color", "cyan", "--no-separators"}
        << Answers{};
    QTest::newRow("picture, logo, no mail")
        << QStringList{"Option2", "type Text1 /img/back.gif", "Option19",
                       "type Text2 /img/logo.gif", "Check1"}
        << QStringList{"--picture", "/img/back.gif", "--logo", "/img/logo.gif", "--no-email"}
        << Answers{};
    // Leaving out the index page brings up a question first, and only Yes to it lets the pages be
    // written.
    QTest::newRow("no index page")
        << QStringList{"Check2"} << QStringList{"--no-index"} << Answers{MessageAnswer::Yes};
}

void RunFromWindowsTest::writesTheSamePagesAsTheBatchCommand() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, flags);
    QFETCH(Answers, answers);
    const std::filesystem::path board(KOLVANE_EXAMPLE_BOARD);
    TempFolder gui;
    TempFolder batch;
    // Two copies of the same board give both programs equal input and keep their output apart.
    for (const TempFolder* folder : {&gui, &batch}) {
        std::filesystem::copy(board, folder->path(), std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(*folder / "site");
    }

    TestProgram program(gui.path());
    program.ui().script.answers.assign(answers.begin(), answers.end());
    program.clickToolbar("Start");
    for (const QString& step : steps) {
        // "type Text1 /img/back.gif" splits into the field Text1 and the text /img/back.gif;
        // section(' ', 2) takes all that is left, so the text may hold spaces itself.
        if (step.startsWith("type ")) {
            QTest::keyClicks(program.control("Form4", qPrintable(step.section(' ', 1, 1))),
                             step.section(' ', 2));
        } else {
            click(program, qPrintable(step));
        }
    }
    click(program, "Command1");

    QProcess command;
    // The decimal mark is given outright, so the command's pages do not depend on the locale; they
    // match as long as the window program uses a point too.
    command.start(
        KOLVANE_GEN_PROGRAM,
        QStringList{"--app-folder", QString::fromStdString(batch.path()), "--decimal-mark", "."}
            << flags);
    // False covers both a program that could not be started and one still running at the timeout.
    QVERIFY(command.waitForFinished());
    QCOMPARE(command.exitCode(), 0);

    const auto written = filesBelow(gui / "site");
    // Two empty folders would compare equal, so this first makes sure that pages were written.
    // Three files are expected even in the row without an index page.
    QVERIFY(written.size() >= 3);
    QCOMPARE(written, filesBelow(batch / "site"));
}

QTEST_MAIN(RunFromWindowsTest)
#include "RunFromWindowsTest.moc"
