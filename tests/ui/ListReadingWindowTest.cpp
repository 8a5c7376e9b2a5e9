// The List Reading window: opened from the Area Configuration window on the selected
// area's list, it shows and saves the keys of that list's section of lists.ini, or of
// the section of all lists, and leaves every other line of the file as it was.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/settings/AreaBase.h"
#include "core/settings/ListsFile.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileText.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "ui/AreaConfigWindow.h"
#include "ui/ListReadingWindow.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::FullDisk;
using kolvane::test::TempFolder;

namespace {

// Five lines make one area: name, list, a letter, virtual path and page. The second area is the
// one whose list has a section in HandWritten.
const std::string TwoAreas = crlfLines(
    {"A", "lists\\a.bbs", "N", "/a/", "001.html", "B", "lists\\b.bbs", "E", "/b/", "002.html"});

// A hand-written file: comments, a section of another list, a key in capitals.
const std::string HandWritten = crlfLines({
    "; how the board's lists are read",
    "[*]",
    "read = lenient",
    "",
    "# the Russian area",
    "[lists\\b.bbs]",
    "encoding = CP866",
    "links = disk",
    "",
    "[lists\\c.bbs]",
    "case = keep",
});

// A List Reading window over its own temporary folder, with the message boxes, the folder picker
// and, where a test wants it, the file system replaced. The window's callback keeps the address of
// this struct, so it has to stay where it was built.
struct ReadingWindow {
    explicit ReadingWindow(const std::string& file, FileSystem& fileSystem = FileSystem::system()) {
        // An empty text means no lists.ini at all, not an empty one.
        if (!file.empty()) {
            folder.write(ListReadingsFileName, file);
        }
        // The callback takes the place of the folder picker: it notes the folder it was asked to
        // start in and returns what the test put in picked. An empty picked stands for a cancelled
        // picker.
        window = std::make_unique<ListReadingWindow>(
            folder.path(), script, nullptr,
            [this](QWidget*, const QString& start) {
                pickerStart = start;
                return picked;
            },
            fileSystem);
    }

    // A missing control ends the test program with its name, so callers can use the result without
    // a null check. Most rows are combo boxes, hence the default type.
    template <typename Control = QComboBox>
    Control* control(const char* name) const {
        auto* found = window->findChild<Control*>(name);
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    // The value a row stands at: empty for "not set".
    QString chosen(const char* row) const { return control(row)->currentData().toString(); }
    // An empty value goes to the first entry, which is "not set" in each row; other values are
    // looked up by the entry's data, not by its caption.
    void choose(const char* row, const QString& value) const {
        QComboBox* box = control(row);
        const int at = value.isEmpty() ? 0 : box->findData(value);
        QVERIFY(at >= 0);
        box->setCurrentIndex(at);
    }
    void click(const char* button) const {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    std::string file() const { return folder.read(ListReadingsFileName); }

    TempFolder folder;
    test::ScriptedOperator script;
    QString picked;
    QString pickerStart;
    // Declared last, so it is destroyed first, while the folder and the script it was given still
    // exist.
    std::unique_ptr<ListReadingWindow> window;
};

}  // namespace

// Most tests build a ReadingWindow, open it on a section with showFor, change rows, save, and
// compare the whole text of lists.ini.
class ListReadingWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheSelectedAreasList();
    void opensOnAllListsWithoutSelection();
    void showsTheSectionAsTheFileHoldsIt();
    void showsAllLists();
    void savesOnlyTheShownSection();
    void notSetRemovesTheKey();
    void addsTheFileWhenThereIsNone();
    void coloursRowIsChosenInItsList();
    void browsePicksTheFilesFolder();
    void failedSaveKeepsTheFile();
    void refusedFolderChangesNothing();
    void aKeyInCapitalsIsChangedInItsLine();
    void editsTheSectionTypedWithOtherSeparators();
};

void ListReadingWindowTest::opensOnTheSelectedAreasList() {
    TempFolder folder;
    folder.write(AreaBaseFileName, TwoAreas);
    test::ScriptedOperator script;
    AreaConfigWindow areas(folder.path(), script);
    areas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&areas));

    auto* combo1 = areas.findChild<QComboBox*>("Combo1");
    // The list takes keys once it is open. Home goes to the first area and Down to the second, so
    // Return selects area B.
    combo1->showPopup();
    QTRY_VERIFY(combo1->view()->isVisible());
    QTest::keyClick(combo1->view(), Qt::Key_Home);
    QTest::keyClick(combo1->view(), Qt::Key_Down);
    QTest::keyClick(combo1->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo1->view()->isVisible());
    // Typed into the field, taken nowhere.
    areas.findChild<QComboBox*>("Combo2")->setEditText("typed.bbs");

    QTest::mouseClick(areas.findChild<QPushButton*>("ReadingButton"), Qt::LeftButton);
    ListReadingWindow* reading = areas.readingWindow();
    QTRY_VERIFY(reading->isVisible());
    QCOMPARE(reading->windowTitle(), QString("List Reading"));
    // The section follows the selected area's list; the text typed into Combo2 above has no effect
    // on it.
    QCOMPARE(reading->section(), std::string("lists\\b.bbs"));
    auto* sections = reading->findChild<QComboBox*>("SectionChoice");
    QCOMPARE(sections->count(), 2);
    QCOMPARE(sections->itemText(1), QString("All lists"));
    // The Area Configuration window goes on as before; closing it takes its reading
    // window along.
    QVERIFY(areas.isVisible());
    // Opening the reading window leaves the areas being edited alone.
    QCOMPARE(areas.workingCopy().entries.size(), size_t(2));
    QTest::mouseClick(areas.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    QTRY_VERIFY(!areas.isVisible());
    QVERIFY(!reading->isVisible());
}

// With no area selected there is no list to offer, so the choice has one entry, the section of all
// lists.
void ListReadingWindowTest::opensOnAllListsWithoutSelection() {
    TempFolder folder;
    folder.write(AreaBaseFileName, TwoAreas);
    test::ScriptedOperator script;
    AreaConfigWindow areas(folder.path(), script);
    areas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&areas));
    QTest::mouseClick(areas.findChild<QPushButton*>("ReadingButton"), Qt::LeftButton);
    QTRY_VERIFY(areas.readingWindow()->isVisible());
    QCOMPARE(areas.readingWindow()->section(), std::string(AllListsSection));
    QCOMPARE(areas.readingWindow()->findChild<QComboBox*>("SectionChoice")->count(), 1);
}

void ListReadingWindowTest::showsTheSectionAsTheFileHoldsIt() {
    ReadingWindow w(HandWritten);
    w.window->showFor("lists\\b.bbs");
    // The section of b.bbs has no read key, so the row's value is empty, while its caption tells
    // what applies instead: the value from [*].
    QCOMPARE(w.chosen("ReadChoice"), QString());
    QCOMPARE(w.control("ReadChoice")->currentText(), QString("as all lists: lenient"));
    // The file says CP866 and the row stands at cp866, so values are matched without regard to
    // case.
    QCOMPARE(w.chosen("EncodingChoice"), QString("cp866"));
    QCOMPARE(w.chosen("LinksChoice"), QString("disk"));
    // The case key in the file belongs to c.bbs and must not show up here.
    QCOMPARE(w.chosen("CaseChoice"), QString());
    QCOMPARE(w.control<QLineEdit>("FilesFolder")->text(), QString());
    QVERIFY(w.script.record.boxes.empty());
}

void ListReadingWindowTest::showsAllLists() {
    ReadingWindow w(HandWritten);
    w.window->showFor("lists\\b.bbs");
    QComboBox* sections = w.control("SectionChoice");
    sections->setCurrentIndex(1);
    // Setting the index in code does not emit activated, which Qt sends for a choice by the user,
    // so the test sends it itself.
    emit sections->activated(1);
    QCOMPARE(w.window->section(), std::string(AllListsSection));
    QCOMPARE(w.chosen("ReadChoice"), QString("lenient"));
    QCOMPARE(w.chosen("EncodingChoice"), QString());
    // Nothing stands behind the section of all lists, so an unset row names the built-in default
    // instead of "as all lists".
    QCOMPARE(w.control("EncodingChoice")->currentText(), QString("default: auto"));
}

void ListReadingWindowTest::savesOnlyTheShownSection() {
    ReadingWindow w(HandWritten);
    w.window->showFor("lists\\b.bbs");
    w.choose("CaseChoice", "keep");
    w.choose("MissingChoice", "mark");
    w.choose("DescriptionsChoice", "archive");
    w.control<QLineEdit>("FilesFolder")->setText("/srv/bbs/files/russian");
    w.click("SaveButton");

    // New keys go after the last key of the section and before its blank line. CP866 keeps its
    // capitals because that row was not changed, and comments and other sections stay line for
    // line.
    QCOMPARE(w.file(), crlfLines({
                           "; how the board's lists are read",
                           "[*]",
                           "read = lenient",
                           "",
                           "# the Russian area",
                           "[lists\\b.bbs]",
                           "encoding = CP866",
                           "links = disk",
                           "case = keep",
                           "missing = mark",
                           "descriptions = archive",
                           "files = /srv/bbs/files/russian",
                           "",
                           "[lists\\c.bbs]",
                           "case = keep",
                       }));
    // Reads the saved file back through the settings code. The read mode is lenient although b.bbs
    // does not set it, because it comes from [*].
    ListsFile readings;
    QVERIFY(readListsFile(w.folder / ListReadingsFileName, readings).isOk());
    const ListReading b = readings.readingFor("lists\\b.bbs", w.folder.path());
    QCOMPARE(b.read, ReadMode::Lenient);
    QCOMPARE(b.letterCase, LetterCase::Keep);
    QCOMPARE(b.missing, MissingFile::Mark);
    QCOMPARE(b.filesFolder, std::string("/srv/bbs/files/russian"));
    QVERIFY(w.script.record.boxes.empty());
}

void ListReadingWindowTest::notSetRemovesTheKey() {
    ReadingWindow w(HandWritten);
    w.window->showFor("lists\\c.bbs");
    QCOMPARE(w.chosen("CaseChoice"), QString("keep"));
    w.choose("CaseChoice", QString());
    w.click("SaveButton");
    const std::string saved = w.file();
    // The removed key was the section's last one, so its header and the blank line above go with
    // it.
    QCOMPARE(saved, crlfLines({
                        "; how the board's lists are read",
                        "[*]",
                        "read = lenient",
                        "",
                        "# the Russian area",
                        "[lists\\b.bbs]",
                        "encoding = CP866",
                        "links = disk",
                    }));
}

void ListReadingWindowTest::addsTheFileWhenThereIsNone() {
    ReadingWindow w("");
    // No list given means the section of all lists.
    w.window->showFor(std::nullopt);
    w.choose("ReadChoice", "lenient");
    w.choose("LinksChoice", "disk");
    w.click("SaveButton");
    // A new file holds the section and the two rows that were set; rows left at "not set" write
    // nothing.
    QCOMPARE(w.file(), crlfLines({"[*]", "read = lenient", "links = disk"}));
}

// The colours row, below the others, opened with a click and chosen in its list as an
// operator does; the run reads what it saved.
void ListReadingWindowTest::coloursRowIsChosenInItsList() {
    ReadingWindow w(HandWritten);
    w.window->showFor("lists\\b.bbs");
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QComboBox* colours = w.control("ColoursChoice");
    // Even [*] sets no colours here, so the caption falls through to the default, drop.
    QCOMPARE(colours->currentText(), QString("as all lists: drop"));
    // The row lies wholly above the folder field, without overlap.
    QVERIFY(colours->geometry().bottom() < w.control<QLineEdit>("FilesFolder")->geometry().top());
    QTest::mouseClick(colours, Qt::LeftButton);
    QTRY_VERIFY(colours->view()->isVisible());
    // Past "as all lists" and "drop".
    QAbstractItemView* list = colours->view();
    // Home stands on "as all lists"; the first Down reaches "drop" and the second "show".
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w.chosen("ColoursChoice"), QString("show"));
    w.click("SaveButton");

    ListsFile readings;
    QVERIFY(readListsFile(w.folder / ListReadingsFileName, readings).isOk());
    QCOMPARE(readings.readingFor("lists\\b.bbs", w.folder.path()).colours, CodeColours::Show);
    // The neighbouring list still reads as before, so the key went into the section of b.bbs and
    // not into [*].
    QCOMPARE(readings.readingFor("lists\\c.bbs", w.folder.path()).colours, CodeColours::Drop);
    // The new key follows directly after the last key the section had, with the same CRLF line
    // ends.
    QVERIFY(w.file().find("links = disk\r\ncolours = show\r\n") != std::string::npos);
    QVERIFY(w.script.record.boxes.empty());
}

void ListReadingWindowTest::browsePicksTheFilesFolder() {
    ReadingWindow w("");
    w.window->showFor("lists\\a.bbs");
    w.picked = "/srv/files/a";
    w.click("BrowseButton");
    // With the folder field empty, the picker starts in the board's own folder.
    QCOMPARE(w.pickerStart, QString::fromStdString(w.folder.path().string()));
    QCOMPARE(w.control<QLineEdit>("FilesFolder")->text(), QString("/srv/files/a"));
    // A cancelled picker leaves the field; the next one starts at the folder named.
    w.picked.clear();
    w.click("BrowseButton");
    QCOMPARE(w.pickerStart, QString("/srv/files/a"));
    QCOMPARE(w.control<QLineEdit>("FilesFolder")->text(), QString("/srv/files/a"));
}

void ListReadingWindowTest::failedSaveKeepsTheFile() {
    // A file system whose writes fail. It is declared before the window, which keeps using it
    // until it is destroyed.
    FullDisk fullDisk;
    ReadingWindow w(HandWritten, fullDisk);
    w.window->showFor("lists\\b.bbs");
    w.choose("ReadChoice", "exact");
    w.click("SaveButton");
    // A failed save has to leave the old contents whole, not a cut or empty file.
    QCOMPARE(w.file(), HandWritten);
    QCOMPARE(w.script.record.boxes.size(), size_t(1));
    QCOMPARE(w.script.record.boxes[0].id, MessageId::ListReadingsNotSaved);
    QVERIFY(w.script.record.boxes[0].text.find("lists.ini") != std::string::npos);
    // The row keeps the operator's choice, so the save can be tried again without entering it
    // anew.
    QCOMPARE(w.chosen("ReadChoice"), QString("exact"));
}

void ListReadingWindowTest::refusedFolderChangesNothing() {
    ReadingWindow w(HandWritten);
    w.window->showFor("lists\\b.bbs");
    w.choose("ReadChoice", "exact");
    // The semicolon is the character that starts a comment in this file, so the folder is refused
    // rather than written.
    w.control<QLineEdit>("FilesFolder")->setText("/srv/files ; old");
    w.click("SaveButton");
    // The save is all or nothing: the valid change of the read row is not written either.
    QCOMPARE(w.file(), HandWritten);
    QCOMPARE(w.script.record.boxes.size(), size_t(1));
    QCOMPARE(w.script.record.boxes[0].id, MessageId::ListReadingsNotSaved);
}

// As a run reads the keys: "Read" is read, so a save changes that line and adds none.
void ListReadingWindowTest::aKeyInCapitalsIsChangedInItsLine() {
    ReadingWindow w(crlfLines({"[*]", "Read = lenient", "CASE = keep"}));
    w.window->showFor(std::nullopt);
    QCOMPARE(w.chosen("ReadChoice"), QString("lenient"));
    QCOMPARE(w.chosen("CaseChoice"), QString("keep"));
    w.choose("ReadChoice", "exact");
    w.choose("CaseChoice", QString());
    w.click("SaveButton");
    // The changed key is written in small letters in the line where "Read" stood, and the unset
    // "CASE" loses its line, so neither key appears twice.
    QCOMPARE(w.file(), crlfLines({"[*]", "read = exact"}));
    QVERIFY(w.script.record.boxes.empty());
}

// A section typed [lists/b.bbs] is the one the run reads for lists\\b.bbs: shown and
// saved there, with no second section beside it.
void ListReadingWindowTest::editsTheSectionTypedWithOtherSeparators() {
    ReadingWindow w(
        crlfLines({"[lists/b.bbs]", "encoding = cp866", "[lists/c.bbs]", "case = keep"}));
    w.window->showFor("lists\\b.bbs");
    // The window shows the list as the area names it, with a backslash, although the file's header
    // has a slash.
    QCOMPARE(w.control("SectionChoice")->currentText(), QString("lists\\b.bbs"));
    QCOMPARE(w.chosen("EncodingChoice"), QString("cp866"));
    w.choose("LinksChoice", "disk");
    w.click("SaveButton");
    // The header keeps its slash. With no blank line between the sections, the new key goes
    // directly before the next header.
    QCOMPARE(w.file(), crlfLines({"[lists/b.bbs]", "encoding = cp866", "links = disk",
                                  "[lists/c.bbs]", "case = keep"}));
    QVERIFY(w.script.record.boxes.empty());
}

QTEST_MAIN(ListReadingWindowTest)
#include "ListReadingWindowTest.moc"
