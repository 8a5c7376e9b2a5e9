// The Area Configuration window driven through its controls, against gacfg.dat on disk.
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <memory>

#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileText.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PromptAnswerer.h"
#include "tests/ui/TestProgram.h"
#include "ui/AreaConfigWindow.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::FullDisk;
using kolvane::test::TempFolder;

namespace {

// An answer that takes the prompt's default.
const QString TakeDefault = QStringLiteral("<default>");

// One area is five lines in this order. All parameters are strings, so a swapped pair still
// compiles; note that the format comes before the virtual path here, while the window's prompts
// ask for them the other way round.
std::string record(const std::string& name, const std::string& listPath, const std::string& format,
                   const std::string& virtualPath, const std::string& pageFile) {
    return crlfLines({name, listPath, format, virtualPath, pageFile});
}

// Only the page name varies, since that is what a save rewrites. The three areas have different
// formats, so the checked option tells them apart: N checks Option1, L Option3 and E Option2.
std::string areaA(const std::string& page) {
    return record("A", "c:\\a.bbs", "N", "/a/", page);
}
std::string areaB(const std::string& page) {
    return record("B", "c:\\b.bbs", "L", "/b/", page);
}
std::string areaC(const std::string& page) {
    return record("C", "c:\\c.bbs", "E", "/c/", page);
}

// Three areas as a hand edit leaves them: page names that no save writes and no line
// end after the last line, so any save shows in the bytes.
const std::string HandEditedAbc =
    areaA("a.html") + areaB("b.html") + crlfLines({"C", "c:\\c.bbs", "E", "/c/"}) + "c.html";

QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items.append(list->itemText(i));
    }
    return items;
}

// Keeps two cases apart: no value takes the prompt's default, while an empty string is handed over
// as an empty answer, which the tests use for a cancelled prompt.
std::vector<std::optional<std::string>> scriptOf(const QStringList& answers) {
    std::vector<std::optional<std::string>> script;
    for (const QString& answer : answers) {
        if (answer == TakeDefault) {
            script.emplace_back(std::nullopt);
        } else {
            script.emplace_back(answer.toStdString());
        }
    }
    return script;
}

// Holds one window with its own folder and scripted answers. The window is the last member and so
// is destroyed first, while the folder and the script it was given still exist. With writeFile
// false there is no gacfg.dat at all, which is a different case from an empty one. A file system
// passed in must outlive this object.
struct AreaWindow {
    explicit AreaWindow(const std::string& areaBase = {}, bool writeFile = true,
                        FileSystem& fileSystem = FileSystem::system()) {
        // Has to come before the window is built, which is when the areas are read.
        if (writeFile) {
            folder.write(AreaBaseFileName, areaBase);
        }
        window = std::make_unique<AreaConfigWindow>(folder.path(), script, nullptr, fileSystem);
        window->show();
        // Key presses and clicks need a window that is really on screen, so the run ends here if
        // it does not appear.
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qFatal("the window was not shown");
        }
    }

    template <typename Control = QWidget>
    Control* control(const char* name) const {
        // Matches both the object name and the control type. A miss ends the run instead of
        // returning null, so callers use the result without a check.
        auto* found = window->findChild<Control*>(name);
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    QComboBox* list(const char* name) const { return control<QComboBox>(name); }
    QRadioButton* option(const char* name) const { return control<QRadioButton>(name); }
    void click(const char* button) const {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    // As the operator does: opens Combo1's list, walks down to the area's entry with the
    // arrow keys and takes it with Return.
    void selectArea(int number) const {
        QComboBox* areas = list("Combo1");
        areas->showPopup();
        QAbstractItemView* view = areas->view();
        QTRY_VERIFY(view->isVisible());
        // Home makes the steps independent of the entry selected before: area 3 is then two steps
        // down, even when area 105 was shown last.
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 1; i < number; ++i) {
            QTest::keyClick(view, Qt::Key_Down);
        }
        QTest::keyClick(view, Qt::Key_Return);
        // Waits until the list has closed, so that a test reads the fields only after the choice
        // has been taken.
        QTRY_VERIFY(!view->isVisible());
    }

    // Appends to the queue in the order in which the window will ask. Answers to prompts that
    // never come simply stay in the queue.
    void answer(const QStringList& answers) {
        for (auto& answer : scriptOf(answers)) {
            script.script.texts.push_back(answer);
        }
    }

    std::string file() const { return folder.read(AreaBaseFileName); }
    std::string areaBasePath() const { return (folder.path() / AreaBaseFileName).string(); }

    // Every list holds the file's areas in their order, numbered from 1; Combo4 holds
    // the page names as they were loaded or added, which only a load takes from the file.
    void verifyListsShowTheFile(bool withPageFiles = true) const {
        // Loads the file afresh and compares it with the window's working copy, record by record.
        const AreaBase onDisk = AreaBase::load(folder / AreaBaseFileName);
        const AreaBase shown = window->workingCopy();
        // The loop below indexes both sides by the size of one, so the sizes must be equal before
        // it starts.
        QCOMPARE(shown.entries.size(), onDisk.entries.size());
        for (size_t i = 0; i < shown.entries.size(); ++i) {
            AreaRecord expected = onDisk.entries[i].record;
            // Takes the shown page name as the expected one, which leaves the other four fields to
            // be compared. This is needed after an add, when the window still shows a.html and the
            // file already has 001.html.
            if (!withPageFiles) {
                expected.pageFile = shown.entries[i].record.pageFile;
            }
            QCOMPARE(shown.entries[i].record, expected);
            QCOMPARE(shown.entries[i].displayNumber, static_cast<int>(i) + 1);
        }
    }

    TempFolder folder;
    test::ScriptedOperator script;
    std::unique_ptr<AreaConfigWindow> window;
};

// Every number appears in the name, list path and virtual path, so a field taken from the wrong
// area is noticed. Page names are left empty, so a save would change the text.
std::string manyAreas(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        std::string format = "N";
        // The numbers with a special letter are the ones showArea_data uses; all others are N.
        // Changing one here means changing its row there, and showArea needs at least 105 areas.
        if (n == 2) {
            format = "e";
        } else if (n == 3) {
            format = "x";
        } else if (n == 4) {
            format = "";
        } else if (n == 100) {
            format = "E";
        } else if (n == 105) {
            format = "L";
        }
        text += record("Area " + number, "list " + number, format, "/v" + number + "/", "");
    }
    return text;
}

}  // namespace

// Each test builds an AreaWindow on a prepared gacfg.dat, queues the answers, clicks a button and
// then looks at three things: the lists, the bytes on disk, and the prompts and boxes recorded.
// Command1 adds an area, Command2 removes one and Command3 saves and closes. The last test goes
// through the whole program instead, with real prompts.
class AreaConfigWindowTest : public QObject {
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void loadWithoutFile();
    void showArea_data();
    void showArea();
    void fieldsTakeNothingIntoTheWorkingCopy();
    void addArea_data();
    void addArea();
    void addAsksTheFourPrompts();
    void addToEmptyBaseSelectsNothing();
    void addRefusesThe1000thArea();
    void moreThan999AreasKeepEveryRecord();
    void removeArea_data();
    void removeArea();
    void removeOnEmptyBase();
    void removeThenCloseRenumbers();
    void closeRewritesTheFileAndKeepsTheWindow();
    void failedSave_data();
    void failedSave();
    void failedRemovalBringsTheAreaBack();
    void theProgramKeepsTheAppFoldersAreaBase();
};

// A file that ends in the middle of a record still gives an area, with the missing fields empty.
// Seven lines are one full record of five and a second with only a name and a list path.
void AreaConfigWindowTest::load_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QStringList>("listPaths");
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<QStringList>("virtualPaths");
    QTest::addColumn<QStringList>("pageFiles");

    QTest::newRow("0 lines") << "" << QStringList{} << QStringList{} << QStringList{}
                             << QStringList{} << QStringList{};
    QTest::newRow("2 lines") << QString::fromStdString(crlfLines({"Games", "c:\\g.bbs"}))
                             << QStringList{"001 - Games"} << QStringList{"c:\\g.bbs"}
                             << QStringList{""} << QStringList{""} << QStringList{""};
    QTest::newRow("7 lines") << QString::fromStdString(
                                    crlfLines({"Games", "c:\\g.bbs", "E", "/games/", "001.html",
                                               "Utilities", "d:\\u.lst"}))
                             << QStringList{"001 - Games", "002 - Utilities"}
                             << QStringList{"c:\\g.bbs", "d:\\u.lst"} << QStringList{"E", ""}
                             << QStringList{"/games/", ""} << QStringList{"001.html", ""};
    // The extra blank line is read as the name of a second area, which therefore appears as "002 -
    // " with every other field empty.
    QTest::newRow("blank line after the last record")
        << QString::fromStdString(crlfLines({"Games", "c:\\g.bbs", "L", "/g/", "001.html", ""}))
        << QStringList{"001 - Games", "002 - "} << QStringList{"c:\\g.bbs", ""}
        << QStringList{"L", ""} << QStringList{"/g/", ""} << QStringList{"001.html", ""};
}

void AreaConfigWindowTest::load() {
    QFETCH(QString, file);
    AreaWindow area(file.toStdString());

    QTEST(itemsOf(area.list("Combo1")), "areas");
    QTEST(itemsOf(area.list("Combo2")), "listPaths");
    QTEST(itemsOf(area.list("Combo3")), "virtualPaths");
    QTEST(itemsOf(area.list("Combo4")), "pageFiles");
    QTEST(itemsOf(area.list("Combo5")), "formats");
    // Loading selects nothing: the lists are filled, but the fields stay empty and Option1 is
    // checked until an area is chosen.
    QCOMPARE(area.list("Combo1")->currentIndex(), -1);
    QCOMPARE(area.list("Combo2")->currentText(), QString());
    QCOMPARE(area.list("Combo3")->currentText(), QString());
    QVERIFY(area.option("Option1")->isChecked());
    // Combo4 and Combo5 are filled like the other lists but stay hidden.
    QVERIFY(!area.list("Combo4")->isVisible());
    QVERIFY(!area.list("Combo5")->isVisible());
    QVERIFY(area.script.record.boxes.empty());
}

// A missing file counts as an empty area base. Opening the window neither reports it nor creates
// the file.
void AreaConfigWindowTest::loadWithoutFile() {
    AreaWindow area({}, false);
    QCOMPARE(area.list("Combo1")->count(), 0);
    QVERIFY(area.script.record.boxes.empty());
    QVERIFY(!area.folder.exists(AreaBaseFileName));
}

void AreaConfigWindowTest::showArea_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("checkedOption");

    // Each row first shows area 105, whose "L" checks Option3.
    QTest::newRow("area 1, N") << 1 << "Option1";
    QTest::newRow("area 100, E") << 100 << "Option2";
    QTest::newRow("area 105, L") << 105 << "Option3";
    // Option3 is already checked by area 105 when these letters are shown, so the three rows hold
    // both for a letter that checks Option3 and for one that leaves the options as they are. The
    // row for "e" shows that the letter's case counts: only the capital E gives Option2.
    QTest::newRow("lower-case e") << 2 << "Option3";
    QTest::newRow("unknown letter x") << 3 << "Option3";
    QTest::newRow("empty letter") << 4 << "Option3";
}

void AreaConfigWindowTest::showArea() {
    QFETCH(int, number);
    AreaWindow area(manyAreas(106));
    // Starting from a high number with another option checked makes sure that the next choice
    // really changes the fields, even for area 1, whose Option1 is also the state after loading.
    area.selectArea(105);
    QVERIFY(area.option("Option3")->isChecked());

    area.selectArea(number);

    const QString n = QString::number(number);
    QCOMPARE(area.list("Combo1")->currentIndex(), number - 1);
    QCOMPARE(area.list("Combo2")->currentText(), "list " + n);
    QCOMPARE(area.list("Combo3")->currentText(), "/v" + n + "/");
    QFETCH(QString, checkedOption);
    // Checks all three options, so that exactly the expected one is on.
    for (const char* name : {"Option1", "Option2", "Option3"}) {
        QCOMPARE(area.option(name)->isChecked(), checkedOption == name);
    }
    // Showing takes nothing into the working copy.
    QCOMPARE(area.list("Combo2")->count(), 106);
}

// Edits the list path and the format of area 2, then closes. The save writes the working copy, so
// neither edit may reach the list or the file.
void AreaConfigWindowTest::fieldsTakeNothingIntoTheWorkingCopy() {
    AreaWindow area(HandEditedAbc);
    area.selectArea(2);
    QComboBox* listPath = area.list("Combo2");

    // The arrow keys do not step through the other areas' paths.
    QTest::keyClick(listPath, Qt::Key_Down);
    QTest::keyClick(listPath, Qt::Key_PageDown);
    QCOMPARE(listPath->currentText(), "c:\\b.bbs");
    // End puts the cursor behind the text, so the x is appended and does not land somewhere inside
    // the path.
    QTest::keyClick(listPath, Qt::Key_End);
    QTest::keyClicks(listPath, "x");
    // By default an editable QComboBox adds the typed text to its list on Return. The comparison
    // after the close checks that this list still has its three paths.
    QTest::keyClick(listPath, Qt::Key_Return);
    QCOMPARE(listPath->currentText(), "c:\\b.bbsx");
    QTest::mouseClick(area.option("Option1"), Qt::LeftButton);

    area.click("Command3");
    QCOMPARE(itemsOf(listPath), (QStringList{"c:\\a.bbs", "c:\\b.bbs", "c:\\c.bbs"}));
    // The new page names prove that the save took place; B still has its old path and its L
    // although Option1 was clicked.
    QCOMPARE(area.file(), areaA("001.html") + areaB("002.html") + areaC("003.html"));
}

void AreaConfigWindowTest::addArea_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("promptsAsked");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QStringList>("newArea");  // name, listPath, format, virtualPath

    const QStringList defaults{TakeDefault, TakeDefault, TakeDefault, TakeDefault};
    QTest::newRow("every default")
        << defaults << 4 << true << QStringList{"New Area", "c:\\files.bbs", "E", "/files/"};
    // Only an empty name stops the adding, and it does so before the other prompts. An empty
    // answer to a later prompt is used as the value, so those rows still expect four prompts and a
    // new area.
    QTest::newRow("cancel at the name") << QStringList{""} << 1 << false << QStringList{};
    QTest::newRow("cancel at the list path")
        << QStringList{"X", "", "/x/", "N"} << 4 << true << QStringList{"X", "", "N", "/x/"};
    // An empty virtual path is stored as "/", unlike the list path and the format, which stay
    // empty.
    QTest::newRow("cancel at the virtual path")
        << QStringList{"X", "c:\\x", "", "N"} << 4 << true << QStringList{"X", "c:\\x", "N", "/"};
    QTest::newRow("cancel at the format") << QStringList{"X", "c:\\x", "/x/", ""} << 4 << true
                                          << QStringList{"X", "c:\\x", "", "/x/"};
    // A single e or l is stored as a capital. Anything else, such as "x" or "ee", is kept as
    // typed.
    QTest::newRow("format e") << QStringList{"X", "c:\\x", "/x/", "e"} << 4 << true
                              << QStringList{"X", "c:\\x", "E", "/x/"};
    QTest::newRow("format l") << QStringList{"X", "c:\\x", "/x/", "l"} << 4 << true
                              << QStringList{"X", "c:\\x", "L", "/x/"};
    QTest::newRow("format x") << QStringList{"X", "c:\\x", "/x/", "x"} << 4 << true
                              << QStringList{"X", "c:\\x", "x", "/x/"};
    QTest::newRow("format ee") << QStringList{"X", "c:\\x", "/x/", "ee"} << 4 << true
                               << QStringList{"X", "c:\\x", "ee", "/x/"};
    // The drive is dropped, backslashes become slashes and a slash is added at the end:
    // e:\bbs\files gives /bbs/files/.
    QTest::newRow("virtual path e:\\bbs\\files")
        << QStringList{"X", "c:\\x", "e:\\bbs\\files", "N"} << 4 << true
        << QStringList{"X", "c:\\x", "N", "/bbs/files/"};
}

void AreaConfigWindowTest::addArea() {
    QFETCH(QStringList, answers);
    QFETCH(bool, added);
    QFETCH(QStringList, newArea);
    AreaWindow area(HandEditedAbc);
    // Area 2 is selected so that the checks at the end can tell whether the add moves the
    // selection or changes the fields.
    area.selectArea(2);
    area.answer(answers);

    area.click("Command1");

    QTEST(static_cast<int>(area.script.record.prompts.size()), "promptsAsked");
    QStringList expectedAreas{"001 - A", "002 - B", "003 - C"};
    // If the name is cancelled, the file must stay as it was to the byte, hand-written page names
    // included.
    std::string expectedFile = HandEditedAbc;
    if (added) {
        expectedAreas.append("004 - " + newArea[0]);
        // A save names every page after its position, so the three old areas change too: a.html
        // becomes 001.html, and the new area gets 004.html.
        expectedFile = areaA("001.html") + areaB("002.html") + areaC("003.html") +
                       record(newArea[0].toStdString(), newArea[1].toStdString(),
                              newArea[2].toStdString(), newArea[3].toStdString(), "004.html");
    }
    QCOMPARE(itemsOf(area.list("Combo1")), expectedAreas);
    QCOMPARE(area.file(), expectedFile);
    if (added) {
        QCOMPARE(area.list("Combo4")->itemText(3), "004.html");
    }
    // Page names are left out because the window still has a.html, b.html and c.html for the old
    // areas until the next load.
    area.verifyListsShowTheFile(false);
    // The new area is not shown; the window shows what it showed before.
    QCOMPARE(area.list("Combo1")->currentIndex(), 1);
    QCOMPARE(area.list("Combo2")->currentText(), "c:\\b.bbs");
    QCOMPARE(area.list("Combo3")->currentText(), "/b/");
    QVERIFY(area.option("Option3")->isChecked());
    QVERIFY(area.script.record.boxes.empty());
}

// Fixes the order of the prompts as well as their texts and defaults. The texts are compared
// letter for letter, so a change of wording in the window has to be made here too.
void AreaConfigWindowTest::addAsksTheFourPrompts() {
    AreaWindow area;
    area.answer({"X", "c:\\x", "/x/", "N"});
    area.click("Command1");

    const std::vector<TextPrompt> expected{
        {MessageId::AreaNamePrompt, "Enter a new Area name", "Create New Area", "New Area"},
        {MessageId::ListPathPrompt,
         "Enter The phisical path &n filename of the import Files.bbs compatible file:",
         "Create New Area", "c:\\files.bbs"},
        {MessageId::VirtualPathPrompt,
         "Give the Virtual path used by your Web-server (e.g. /files/)", "Create New Area",
         "/files/"},
        {MessageId::ListFormatPrompt,
         "Type a 'N' for Normal or an 'E' for Extended Files.bbs or a 'L' for a Files.lst "
         "formated Filelist:",
         "Create New Area", "E"},
    };
    // Must come before the loop, which indexes the recorded prompts by the expected count.
    QCOMPARE(area.script.record.prompts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(area.script.record.prompts[i].id, expected[i].id);
        QCOMPARE(area.script.record.prompts[i].text, expected[i].text);
        QCOMPARE(area.script.record.prompts[i].title, expected[i].title);
        QCOMPARE(area.script.record.prompts[i].defaultAnswer, expected[i].defaultAnswer);
    }
}

void AreaConfigWindowTest::addToEmptyBaseSelectsNothing() {
    AreaWindow area({}, false);
    area.answer({"X", "c:\\x", "/x/", "N"});
    area.click("Command1");

    QCOMPARE(itemsOf(area.list("Combo1")), QStringList{"001 - X"});
    // A QComboBox normally selects the first item put into an empty list. Here the new area must
    // stay unselected and the fields empty, just as after a load.
    QCOMPARE(area.list("Combo1")->currentIndex(), -1);
    QCOMPARE(area.list("Combo2")->currentText(), QString());
    QCOMPARE(area.list("Combo3")->currentText(), QString());
    QCOMPARE(area.file(), record("X", "c:\\x", "N", "/x/", "001.html"));
}

// The refusal comes before the first prompt: four answers are queued but none is asked for. One
// box reports the limit, and neither the list nor the file changes.
void AreaConfigWindowTest::addRefusesThe1000thArea() {
    const std::string full = manyAreas(999);
    AreaWindow area(full);
    area.answer({"X", "c:\\x", "/x/", "N"});

    area.click("Command1");

    QVERIFY(area.script.record.prompts.empty());
    QCOMPARE(area.script.record.boxes.size(), size_t{1});
    QCOMPARE(area.script.record.boxes[0].text, "The area base is full: 999 areas.");
    QCOMPARE(area.list("Combo1")->count(), 999);
    QCOMPARE(area.file(), full);
}

// The limit of 999 applies to adding only. A longer file is loaded, shown and saved in full, and
// the numbers simply grow to four digits: area 1000 is at index 999 and gets 1000.html.
void AreaConfigWindowTest::moreThan999AreasKeepEveryRecord() {
    AreaWindow area(manyAreas(1001));
    QCOMPARE(area.list("Combo1")->itemText(999), "1000 - Area 1000");

    area.selectArea(1000);
    QCOMPARE(area.list("Combo2")->currentText(), "list 1000");

    area.click("Command3");
    const AreaBase saved = AreaBase::load(area.folder / AreaBaseFileName);
    QCOMPARE(saved.entries.size(), size_t{1001});
    QCOMPARE(saved.entries[999].record.name, "Area 1000");
    QCOMPARE(saved.entries[999].record.pageFile, "1000.html");
    QCOMPARE(saved.entries[1000].record.name, "Area 1001");
    QCOMPARE(saved.entries[1000].record.listPath, "list 1001");
    QCOMPARE(saved.entries[1000].record.pageFile, "1001.html");
}

// After a removal the list is numbered anew but the page names are not: without B, area C is
// listed as 002 and still written with 003.html.
void AreaConfigWindowTest::removeArea_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("selectionKept");

    const QStringList abc{"001 - A", "002 - B", "003 - C"};
    const QString unchanged = QString::fromStdString(HandEditedAbc);
    // The areas behind the removed one are written under their old numbers.
    const QString withoutB = QString::fromStdString(areaA("001.html") + areaC("003.html"));
    const QString withoutC = QString::fromStdString(areaA("001.html") + areaB("002.html"));
    const QString withoutA = QString::fromStdString(areaB("002.html") + areaC("003.html"));

    QTest::newRow("2") << "2" << QStringList{"001 - A", "002 - C"} << withoutB << false;
    // The number is read from the front of the answer; leading blanks and whatever follows the
    // digits do not matter.
    QTest::newRow("2x") << "2x" << QStringList{"001 - A", "002 - C"} << withoutB << false;
    QTest::newRow("leading blanks")
        << "  2" << QStringList{"001 - A", "002 - C"} << withoutB << false;
    // The three rows fit rounding the index counted from 0, with halves going to the even number:
    // 2.5 gives index 1.5, rounded to 2, which is area 3; 3.5 gives 2.5, also rounded to 2; 1.5
    // gives 0.5, rounded to 0, which is area 1.
    QTest::newRow("2.5 rounds to area 3")
        << "2.5" << QStringList{"001 - A", "002 - B"} << withoutC << false;
    QTest::newRow("3.5 rounds to area 3")
        << "3.5" << QStringList{"001 - A", "002 - B"} << withoutC << false;
    QTest::newRow("1.5 rounds to area 1")
        << "1.5" << QStringList{"001 - B", "002 - C"} << withoutA << false;
    // A number outside 1 to 3, or an answer with no number, removes nothing and does not rewrite
    // the file, but the selection is still cleared. Only an empty answer leaves the selection
    // alone.
    QTest::newRow("0") << "0" << abc << unchanged << false;
    QTest::newRow("4 of 3") << "4" << abc << unchanged << false;
    QTest::newRow("-1") << "-1" << abc << unchanged << false;
    QTest::newRow("abc") << "abc" << abc << unchanged << false;
    QTest::newRow("cancel") << "" << abc << unchanged << true;
}

void AreaConfigWindowTest::removeArea() {
    QFETCH(QString, answer);
    QFETCH(bool, selectionKept);
    AreaWindow area(HandEditedAbc);
    area.selectArea(2);
    area.answer({answer});

    area.click("Command2");

    QCOMPARE(area.script.record.prompts.size(), size_t{1});
    // The upper limit is the current number of areas, and two blanks stand in front of it.
    QCOMPARE(area.script.record.prompts[0].text, "Enter the area NUMBER Between 1 and  3");
    QCOMPARE(area.script.record.prompts[0].title, "Remove Area");
    QCOMPARE(area.script.record.prompts[0].defaultAnswer, "");
    QTEST(itemsOf(area.list("Combo1")), "areas");
    QTEST(QString::fromStdString(area.file()), "file");
    // Page names are compared here, unlike after an add, because a removal leaves the window with
    // the names that are in the file.
    area.verifyListsShowTheFile();
    QCOMPARE(area.list("Combo1")->currentIndex(), selectionKept ? 1 : -1);
    QCOMPARE(area.list("Combo2")->currentText(), selectionKept ? "c:\\b.bbs" : "");
    QCOMPARE(area.list("Combo3")->currentText(), selectionKept ? "/b/" : "");
    // Area B's L checked Option3, and it stays checked even when the selection and the text fields
    // are cleared.
    QVERIFY(area.option("Option3")->isChecked());
    QVERIFY(area.script.record.boxes.empty());
}

// The prompt appears even with no areas, giving 0 as the upper limit. The answer 1 is then out of
// range, so nothing is saved and no file is created.
void AreaConfigWindowTest::removeOnEmptyBase() {
    AreaWindow area({}, false);
    area.answer({"1"});
    area.click("Command2");

    QCOMPARE(area.script.record.prompts.size(), size_t{1});
    QCOMPARE(area.script.record.prompts[0].text, "Enter the area NUMBER Between 1 and  0");
    QCOMPARE(area.list("Combo1")->count(), 0);
    QVERIFY(!area.folder.exists(AreaBaseFileName));
}

// The removal leaves a gap in the page names, 001 and 003. The save on closing numbers by position
// again, so C moves from 003.html to 002.html.
void AreaConfigWindowTest::removeThenCloseRenumbers() {
    AreaWindow area(HandEditedAbc);
    area.answer({"2"});
    area.click("Command2");
    QCOMPARE(area.file(), areaA("001.html") + areaC("003.html"));

    area.click("Command3");

    QCOMPARE(area.file(), areaA("001.html") + areaC("002.html"));
    QVERIFY(!area.window->isVisible());
}

void AreaConfigWindowTest::closeRewritesTheFileAndKeepsTheWindow() {
    AreaWindow area(HandEditedAbc);
    area.selectArea(3);

    area.click("Command3");

    QCOMPARE(area.file(), areaA("001.html") + areaB("002.html") + areaC("003.html"));
    QVERIFY(!area.window->isVisible());
    // Closing only hides the window. Shown again, it still has area 3 selected with its fields and
    // option, without a new load.
    area.window->show();
    QCOMPARE(area.list("Combo1")->currentIndex(), 2);
    QCOMPARE(area.list("Combo2")->currentText(), "c:\\c.bbs");
    QVERIFY(area.option("Option2")->isChecked());
    QVERIFY(area.script.record.boxes.empty());
}

void AreaConfigWindowTest::failedSave_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("areasAfter");
    QTest::addColumn<bool>("visibleAfter");

    // The new area stays in the list although it could not be saved, and the window stays open so
    // that the operator can try again.
    QTest::newRow("add") << "Command1"
                         << QStringList{TakeDefault, TakeDefault, TakeDefault, TakeDefault}
                         << QStringList{"001 - A", "002 - B", "003 - C", "004 - New Area"} << true;
    // Read back from a gacfg.dat that is no file.
    QTest::newRow("remove") << "Command2" << QStringList{"2"} << QStringList{} << true;
    // The window closes even if the save fails, but its areas are kept in memory.
    QTest::newRow("close") << "Command3" << QStringList{}
                           << QStringList{"001 - A", "002 - B", "003 - C"} << false;
}

// gacfg.dat turned into a folder after the load: no one, root included, can replace it.
void AreaConfigWindowTest::failedSave() {
    QFETCH(QString, button);
    QFETCH(QStringList, answers);
    AreaWindow area(HandEditedAbc);
    // The file has to go first, as a folder of the same name cannot be made beside it. The file
    // "keep" inside means that the folder is not empty and cannot be replaced by a rename.
    std::filesystem::remove(area.folder / AreaBaseFileName);
    area.folder.write(std::string(AreaBaseFileName) + "/keep", "");
    area.answer(answers);

    area.click(button.toLatin1().constData());

    QCOMPARE(area.script.record.boxes.size(), size_t{1});
    const MessageBox& box = area.script.record.boxes[0];
    // The reason is taken from strerror, so the comparison follows the wording of the system the
    // test runs on.
    QCOMPARE(box.text, "Could not save the area base:\n" + area.areaBasePath() + ": " +
                           std::strerror(EISDIR));
    QCOMPARE(box.icon, MessageIcon::Stop);
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QTEST(itemsOf(area.list("Combo1")), "areasAfter");
    QTEST(area.window->isVisible(), "visibleAfter");

    // What the working copy kept is written by the next save that succeeds.
    std::filesystem::remove_all(area.folder / AreaBaseFileName);
    // In the "close" row the window is hidden by now, and a click needs a visible button. The save
    // then writes four areas after the add, none after the removal and three after the close.
    area.window->show();
    area.click("Command3");
    QFETCH(QStringList, areasAfter);
    QCOMPARE(AreaBase::load(area.folder / AreaBaseFileName).entries.size(),
             static_cast<size_t>(areasAfter.size()));
}

void AreaConfigWindowTest::failedRemovalBringsTheAreaBack() {
    // Declared before the window so that it is destroyed after it.
    FullDisk fullDisk;
    AreaWindow area(HandEditedAbc, true, fullDisk);
    area.answer({"2"});

    area.click("Command2");

    QCOMPARE(area.script.record.boxes.size(), size_t{1});
    QCOMPARE(
        area.script.record.boxes[0].text,
        "Could not save the area base:\n" + area.areaBasePath() + ": " + std::strerror(ENOSPC));
    // The removal could not be written, so the window goes back to what the file holds. Unlike in
    // failedSave, gacfg.dat is still readable here, so B returns under its old number and the
    // hand-written page names are back as well.
    QCOMPARE(itemsOf(area.list("Combo1")), (QStringList{"001 - A", "002 - B", "003 - C"}));
    QCOMPARE(area.file(), HandEditedAbc);
    area.verifyListsShowTheFile();
}

// Created at start-up from the app folder's gacfg.dat, asking through real prompts and
// telling a failed save through the program's message boxes.
void AreaConfigWindowTest::theProgramKeepsTheAppFoldersAreaBase() {
    TempFolder folder;
    folder.write(AreaBaseFileName, HandEditedAbc);
    TestProgram program(folder.path());
    QWidget* form3 = program.window("Form3");
    QVERIFY(form3 != nullptr);
    // The window exists from the start of the program but stays hidden until the toolbar button is
    // clicked.
    QVERIFY(!form3->isVisible());

    program.clickToolbar("Area");
    QTRY_VERIFY(form3->isVisible());
    auto* areas = program.control<QComboBox>("Form3", "Combo1");
    QCOMPARE(itemsOf(areas), (QStringList{"001 - A", "002 - B", "003 - C"}));

    PromptAnswerer answerer;
    // The list path takes its default, c:\files.bbs; e:\d becomes /d/ and the l is stored as L.
    answerer.answerNext({PromptAnswer::type("D"), PromptAnswer::takeDefault(),
                         PromptAnswer::type("e:\\d"), PromptAnswer::type("l")});
    QTest::mouseClick(program.control<QPushButton>("Form3", "Command1"), Qt::LeftButton);

    QCOMPARE(answerer.seen().size(), size_t{4});
    QCOMPARE(folder.read(AreaBaseFileName),
             areaA("001.html") + areaB("002.html") + areaC("003.html") +
                 record("D", "c:\\files.bbs", "L", "/d/", "004.html"));

    // Blocks the file only now, after the add has been saved, so that the save on closing is the
    // one that fails.
    std::filesystem::remove(folder / AreaBaseFileName);
    folder.write(std::string(AreaBaseFileName) + "/keep", "");
    QTest::mouseClick(program.control<QPushButton>("Form3", "Command3"), Qt::LeftButton);
    // Compares the whole list of boxes, so this also checks that the program showed no other
    // message during the run.
    QCOMPARE(program.ui().record.boxTexts(),
             std::vector<std::string>{"Could not save the area base:\n" +
                                      (folder / AreaBaseFileName).string() + ": " +
                                      std::strerror(EISDIR)});
    QVERIFY(!form3->isVisible());
}

QTEST_MAIN(AreaConfigWindowTest)
#include "AreaConfigWindowTest.moc"
