// Start-up: which windows are shown, where, and what the Program Configuration window's
// fields read from pcfg.dat.
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "core/settings/ProgramSettings.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/TestProgram.h"

using namespace kolvane;
using kolvane::test::TempFolder;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void showsOnlyTheMainWindowAndTheCreditsPanel();
    void placesTheMainWindowAndTheCreditsPanel();
    void programFieldsShowTheSettingsFile_data();
    void programFieldsShowTheSettingsFile();
    void menuBarEntries();
    void toolbarButtons();
    void helpPageLiesBesideTheProgram();
};

void StartupTest::showsOnlyTheMainWindowAndTheCreditsPanel() {
    TempFolder folder;
    TestProgram program(folder.path());

    QCOMPARE(program.main().windowTitle(), QString("Version 3.1 Beta 2"));
    QVERIFY(program.main().isVisible());
    QVERIFY(program.window("CreditsPanel")->isVisible());
    // This window and Form4 are already created and only hidden, so both lookups give a window to
    // ask.
    QVERIFY(!program.window("ProgramConfigWindow")->isVisible());
    QVERIFY(!program.window("Form4")->isVisible());
    // Unlike the hidden windows, this one does not exist yet, so the lookup finds nothing.
    QCOMPARE(program.window("AboutWindow"), nullptr);
    QVERIFY(program.ui().record.boxes.empty());
    // Starting in an empty folder must not create the settings file.
    QVERIFY(!folder.exists("pcfg.dat"));
}

void StartupTest::placesTheMainWindowAndTheCreditsPanel() {
    TempFolder folder;
    TestProgram program(folder.path());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    // frameGeometry() includes the frame that a window manager adds, so position and size are
    // those of the outer edge.
    QCOMPARE(program.main().frameGeometry().topLeft(), screen.topLeft());
    QCOMPARE(program.main().frameGeometry().size(), QSize(379, 87));
    QCOMPARE(program.control<QToolBar>("MainWindow", "Toolbar1")->height(), 42);

    QWidget* credits = program.window("CreditsPanel");
    QCOMPARE(credits->size(), QSize(296, 149));
    QCOMPARE(credits->geometry().top(), screen.top() + 60);
    // center() rounds down for both rectangles. On a screen 800 wide starting at 0, the panel
    // spans 252 to 547, and both centres come to 399.
    QCOMPARE(credits->geometry().center().x(), screen.center().x());
    QVERIFY(credits->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void StartupTest::programFieldsShowTheSettingsFile_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("fields");

    const QString defaultBrowser = QString::fromStdString(defaultBrowserPath());
    // With no file the first four fields are empty, and only the browser has a default.
    QTest::newRow("no file") << false << QString() << QStringList{"", "", "", "", defaultBrowser};
    // A file without lines gives the same fields as no file at all.
    QTest::newRow("0 lines") << true << QString() << QStringList{"", "", "", "", defaultBrowser};
    // Fields beyond the last line are filled as if there were no file: the fourth is empty, and
    // the fifth takes the default browser.
    QTest::newRow("3 lines") << true << "Site\r\nsite.example\r\nweb@site.example\r\n"
                             << QStringList{"Site", "site.example", "web@site.example", "",
                                            defaultBrowser};
    QTest::newRow("5 lines") << true << "Site\r\nurl\r\nmail\r\nC:\\www\r\nfirefox\r\n"
                             << QStringList{"Site", "url", "mail", "C:\\www", "firefox"};
    // A fifth line that is present but empty counts as a setting, so the default browser does not
    // replace it. The backslash at the end of the fourth line is kept as well.
    QTest::newRow("5 lines, empty browser") << true << "Site\r\nurl\r\nmail\r\nC:\\www\\\r\n\r\n"
                                            << QStringList{"Site", "url", "mail", "C:\\www\\", ""};
    // Lines after the fifth reach no field.
    QTest::newRow("7 lines") << true << "a\r\nb\r\nc\r\nd\r\ne\r\nsixth\r\nseventh\r\n"
                             << QStringList{"a", "b", "c", "d", "e"};
}

void StartupTest::programFieldsShowTheSettingsFile() {
    QFETCH(bool, fileExists);
    QFETCH(QString, content);
    QFETCH(QStringList, fields);
    TempFolder folder;
    // Keeps "no file" apart from "0 lines", whose content is just as empty.
    if (fileExists) {
        folder.write("pcfg.dat", content.toStdString());
    }
    TestProgram program(folder.path());

    // In the order of the file's lines, so that one index serves both the control and its expected
    // text.
    const char* names[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(program.control<QLineEdit>("ProgramConfigWindow", names[i])->text(), fields[i]);
    }
    // Showing the settings must not rewrite them: the bytes stay as they were, the sixth and
    // seventh lines included.
    QCOMPARE(folder.read("pcfg.dat"), content.toStdString());
}

void StartupTest::menuBarEntries() {
    TempFolder folder;
    TestProgram program(folder.path());

    const QList<QAction*> entries = program.main().menuBar()->actions();
    QStringList captions;
    for (QAction* entry : entries) {
        captions << entry->text();
    }
    // The empty captions are entries of their own and count in the positions, which puts
    // Configuration at 0 and Help at 6. QCOMPARE leaves the test on a mismatch, so the indexing
    // below is reached only with all seven entries present.
    QCOMPARE(captions, (QStringList{"&Configuration", "", "&Start", "", "&Quit", "", "&Help"}));

    QStringList configuration;
    for (QAction* entry : entries[0]->menu()->actions()) {
        configuration << entry->text();
    }
    // The designed two, then the other windows' settings and the check of the lists.
    QCOMPARE(configuration,
             (QStringList{"&Program Settings", "&Areabase", "Site &Extras", "Check &Lists"}));
    QStringList help;
    for (QAction* entry : entries[6]->menu()->actions()) {
        help << entry->text();
    }
    QCOMPARE(help, (QStringList{"&Open Help Contents", "&About"}));
    // The blank entries only keep the captions apart and open no menu.
    for (int blank : {1, 3, 5}) {
        QCOMPARE(entries[blank]->menu(), nullptr);
    }
}

void StartupTest::toolbarButtons() {
    TempFolder folder;
    TestProgram program(folder.path());

    struct Button {
        QString caption, key, description, toolTip;
    };
    // In toolbar order; the entry with an empty caption stands for the separator.
    const QList<Button> expected = {
        {"Program", "program", "Program settings", "Opens the Program Settings Window"},
        {"Area", "area", "Area Configuration", "Opens the Area manager window"},
        {"Start", "page", "Final window", "Opens the final window before creating Pages"},
        {"", "", "", ""},
        {"Quit", "quit", "Close Program", "Stops the Program"},
        {"Help", "Help", "Opens the Help File", "Shows the Help file"},
        {"About", "about", "About", "About"},
    };
    const QList<QAction*> actions = program.control<QToolBar>("MainWindow", "Toolbar1")->actions();
    // Compared before the loop, since QCOMPARE returns on a mismatch and the loop then cannot
    // index past the expected list.
    QCOMPARE(actions.size(), expected.size());
    for (int i = 0; i < actions.size(); ++i) {
        if (expected[i].caption.isEmpty()) {
            QVERIFY(actions[i]->isSeparator());
            // A separator has no caption, key or tips to compare.
            continue;
        }
        QCOMPARE(actions[i]->text(), expected[i].caption);
        // The key is compared with its case, and "Help" is the only one with a capital.
        QCOMPARE(actions[i]->objectName(), expected[i].key);
        QCOMPARE(actions[i]->whatsThis(), expected[i].description);
        QCOMPARE(actions[i]->toolTip(), expected[i].toolTip);
        // The buttons carry text only.
        QVERIFY(actions[i]->icon().isNull());
    }
}

// The tests are built into the program's folder, where the build puts help.htm.
void StartupTest::helpPageLiesBesideTheProgram() {
    // applicationDirPath() is the folder of the running test, whatever the current folder is.
    QFile help(QCoreApplication::applicationDirPath() + "/help.htm");
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(help.readAll());

    // The help page has to mention each of these options; a plain text search is enough, so the
    // wording around them can change freely.
    for (const char* flag : {"--app-folder", "--color", "--picture", "--logo", "--no-email",
                             "--no-index", "--no-separators", "--decimal-mark", "--preview"}) {
        // The flag doubles as the failure message and so names the one that is missing.
        QVERIFY2(page.contains(flag), flag);
    }
    // The search respects case, so a heading reworded in the page must be changed here too.
    for (const char* topic :
         {"Program Settings", "Add area", "Page Configuration", "Start a run", "cron"}) {
        QVERIFY2(page.contains(topic), topic);
    }
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
