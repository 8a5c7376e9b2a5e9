// The Web-browser picker driven through its lists and buttons, over folders made for
// the test.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

#include "core/settings/ProgramSettings.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "ui/BrowserPicker.h"
#include "ui/ProgramConfigWindow.h"

using namespace kolvane;
using kolvane::test::TempFolder;

namespace {

namespace fs = std::filesystem;

// Mode 0755: everyone may run the file. The picker lists files by their execute bits, so the tests
// set whole modes instead of relying on what a new file gets.
constexpr fs::perms Program = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
// Mode 0644, with no execute bit for anyone: a file the picker leaves out.
constexpr fs::perms Document =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

// For paths the tests compare or hand to Qt. Separators stay as std::filesystem writes them, so
// comparisons with what the picker shows add toNativeSeparators.
QString qtPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The captions in list order, so a comparison with a whole QStringList checks the sorting as well
// as the contents.
QStringList itemsOf(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items.append(list->item(i)->text());
    }
    return items;
}

// The captions of a folder item's children.
QStringList childrenOf(const QTreeWidgetItem* item) {
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i) {
        children.append(item->child(i)->text(0));
    }
    return children;
}

// The folders of a test: "browsers" holding programs and documents, "empty", and a
// second drive whose current folder is "inner".
struct PickerFolders {
    PickerFolders() {
        folder.write("browsers/webview", "");
        folder.write("browsers/surf.sh", "");
        folder.write("browsers/readme.txt", "");
        folder.write("browsers/lib/keep", "");
        folder.write("empty/keep", "");
        // Writing the file brought the folder into being; removing it again leaves a folder that
        // exists and holds nothing.
        fs::remove(folder / "empty/keep");
        fs::permissions(folder / "browsers/webview", Program);
        fs::permissions(folder / "browsers/surf.sh", Program);
        fs::permissions(folder / "browsers/readme.txt", Document);
        secondDrive.write("inner/viewer", "");
        fs::permissions(secondDrive / "inner/viewer", Program);
        // A regular file in the first folder. It serves as the parent of the third drive's path,
        // which therefore cannot be opened as a folder.
        folder.write("a-file", "");
    }

    // The order of the drives matters: chooseDrive takes 0 for the first folder, 1 for the second
    // drive and 2 for the unreadable one. Drive 1 has a current folder that differs from its root.
    PickerPlaces places() const {
        PickerPlaces places;
        places.drives = {
            {qtPath(folder.path()), qtPath(folder.path())},
            {qtPath(secondDrive.path()), qtPath(secondDrive / "inner")},
            // A drive that cannot be read, whatever the user: under a regular file.
            {qtPath(folder / "a-file/drive"), qtPath(folder / "a-file/drive")},
        };
        places.currentDrive = 0;
        places.firstFolder = qtPath(folder.path());
        return places;
    }

    // Tests declare their PickerFolders before the picker, so the picker is destroyed while these
    // folders are still there.
    TempFolder folder;
    TempFolder secondDrive;
};

// As the system delivers a double-click: press, release, double-click, release.
void doubleClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// The lists and buttons are found by object name. A control renamed in the picker makes findChild
// return null here, so the names have to change together.
QTreeWidget* folderList(const BrowserPicker& picker) {
    return picker.findChild<QTreeWidget*>("Dir1");
}
QListWidget* fileList(const BrowserPicker& picker) {
    return picker.findChild<QListWidget*>("File1");
}
QComboBox* driveList(const BrowserPicker& picker) {
    return picker.findChild<QComboBox*>("Drive1");
}
void click(const BrowserPicker& picker, const char* button) {
    QTest::mouseClick(picker.findChild<QPushButton*>(button), Qt::LeftButton);
}
// The tests take the tree's current item for the open folder. That holds after a folder has been
// opened, but not after a mere arrow key, which moves the current item without opening anything.
QTreeWidgetItem* openFolderItem(const BrowserPicker& picker) {
    return folderList(picker)->currentItem();
}

// Double-clicks a sub-folder of the open folder in the folder list.
void openSubFolder(const BrowserPicker& picker, const QString& name) {
    // The sub-folder has to be a direct child of the open folder's item already. With no current
    // item the loop does not run, and the check below reports the missing name.
    QTreeWidgetItem* open = openFolderItem(picker);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; open != nullptr && i < open->childCount(); ++i) {
        if (open->child(i)->text(0) == name) {
            found = open->child(i);
        }
    }
    QVERIFY2(found != nullptr, qPrintable("no sub-folder " + name));
    QTreeWidget* folders = folderList(picker);
    // The rectangle is in viewport coordinates and lies outside the viewport for an item out of
    // sight, so the list scrolls before the position is taken.
    folders->scrollToItem(found);
    doubleClick(folders->viewport(), folders->visualItemRect(found).center());
}

// Clicks the middle of the row whose caption matches the whole name, once to select it or twice to
// confirm it.
void clickFile(const BrowserPicker& picker, const QString& name, bool twice = false) {
    QListWidget* files = fileList(picker);
    const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable("no file " + name));
    const QPoint at = files->visualItemRect(found.front()).center();
    if (twice) {
        doubleClick(files->viewport(), at);
    } else {
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
    }
}

// With the keyboard, as the operator does on the closed list.
void chooseDrive(const BrowserPicker& picker, int index) {
    // One key press moves one entry, so going from drive 0 to drive 2 passes through drive 1 on
    // the way. The index has to exist in the list: Down on the last entry changes nothing and the
    // loop would not end.
    QComboBox* drives = driveList(picker);
    while (drives->currentIndex() < index) {
        QTest::keyClick(drives, Qt::Key_Down);
    }
    while (drives->currentIndex() > index) {
        QTest::keyClick(drives, Qt::Key_Up);
    }
}

void showAndWait(QWidget& window) {
    window.show();
    // Mouse and key events need a window that is really on screen. qFatal stops the whole test
    // program, as nothing after this point makes sense without one.
    if (!QTest::qWaitForWindowExposed(&window)) {
        qFatal("the window was not shown");
    }
}

// A shown picker and the field it writes into, as the Program Configuration window
// holds it.
struct Picker {
    explicit Picker(const PickerPlaces& places)
        : picker(places), chosen(&picker, &BrowserPicker::browserChosen) {
        // A text no pick can produce, so a test can tell a field that was never written from one
        // that was.
        field.setText("unchanged");
        QObject::connect(&picker, &BrowserPicker::browserChosen, &field, &QLineEdit::setText);
        showAndWait(picker);
    }

    // Declared first because members are built in this order and the spy, built last, connects to
    // the picker.
    BrowserPicker picker;
    QLineEdit field;
    QSignalSpy chosen;
};

}  // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name, which then runs once a row. Each test builds its own folders and picker, so no
// state passes from one to the next.
class BrowserPickerTest : public QObject {
    Q_OBJECT

private slots:
    void opensTheFirstFolder();
    void systemPlaces();
    void fileFilter_data();
    void fileFilter();
    void confirm_data();
    void confirm();
    void cancelKeepsFolderAndSelection();
    void keysOnAFolder_data();
    void keysOnAFolder();
    void driveOpensItsCurrentFolder();
    void unreadableDriveLeavesThePickerUsable();
    void browseButtonOpensOnePicker();
};

// The state right after showing, before a click or key: caption, open folder, tree, files, drive
// and button texts.
void BrowserPickerTest::opensTheFirstFolder() {
    PickerFolders folders;
    Picker picker(folders.places());

    QCOMPARE(picker.picker.windowTitle(), "Browse for Web-Browser");
    QCOMPARE(picker.picker.openFolder(), QDir::toNativeSeparators(qtPath(folders.folder.path())));
    // The folders along the path, from the root, with the open folder's sub-folders.
    QTreeWidgetItem* open = openFolderItem(picker.picker);
    QVERIFY(open != nullptr);
    QCOMPARE(open->text(0), qtPath(folders.folder.path().filename()));
    // Folders alone, sorted, and one level deep: a-file is missing because it is a file, and lib
    // because it lies inside browsers.
    QCOMPARE(childrenOf(open), (QStringList{"browsers", "empty"}));
    QTreeWidgetItem* root = open;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    QCOMPARE(root->text(0), QDir::toNativeSeparators(QDir::rootPath()));
    // The folder does contain a-file, but that was given no execute permission, so the file list
    // stays empty.
    QCOMPARE(fileList(picker.picker)->count(), 0);
    QCOMPARE(driveList(picker.picker)->currentText(),
             QDir::toNativeSeparators(qtPath(folders.folder.path())));
    QCOMPARE(picker.picker.findChild<QPushButton*>("Command1")->text(), "&Ok");
    QCOMPARE(picker.picker.findChild<QPushButton*>("Command2")->text(), "&Cancel");
}

// Runs against the real machine, whose drives differ, so it checks what holds everywhere: the root
// comes first, the current drive is a valid index, and the roots exist.
void BrowserPickerTest::systemPlaces() {
    const PickerPlaces places = PickerPlaces::ofSystem();
    QCOMPARE(places.firstFolder, QDir::rootPath());
    QVERIFY(!places.drives.isEmpty());
    QCOMPARE(places.drives.front().root, QDir::rootPath());
    // Checked first because the next line uses it as an index.
    QVERIFY(places.currentDrive >= 0 && places.currentDrive < places.drives.size());
    QCOMPARE(places.drives[places.currentDrive].currentFolder, QDir::currentPath());
    for (const PickerDrive& drive : places.drives) {
        QVERIFY2(QDir(drive.root).exists(), qPrintable(drive.root));
    }
}

void BrowserPickerTest::fileFilter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("listed");

    // The modes travel through the table as plain integers and are cast back to fs::perms in the
    // test.
    const auto mode = [](fs::perms perms) { return static_cast<int>(perms); };
    QTest::newRow("program") << "browser" << mode(Program) << true;
    QTest::newRow("program for its owner only") << "mine" << mode(fs::perms::owner_all) << true;
    // Mode 0401: the owner may read the file but not run it, yet it is listed. One execute bit is
    // enough, whoever it is for.
    QTest::newRow("program for others only")
        << "theirs" << mode(fs::perms::owner_read | fs::perms::others_exec) << true;
    QTest::newRow("document") << "notes.txt" << mode(Document) << false;
    // The name carries no weight: without an execute bit even .exe is left out.
    QTest::newRow("document named .exe") << "setup.exe" << mode(Document) << false;
}

void BrowserPickerTest::fileFilter() {
    QFETCH(QString, name);
    QFETCH(int, permissions);
    PickerFolders folders;
    // Written before the picker is built, so the programs folder is already there when the tree
    // reads the first folder.
    folders.folder.write("programs/" + name.toStdString(), "");
    fs::permissions(folders.folder / ("programs/" + name.toStdString()),
                    static_cast<fs::perms>(permissions));
    // A folder is never a file, whatever its permissions.
    folders.folder.write("programs/folder/keep", "");
    Picker picker(folders.places());

    openSubFolder(picker.picker, "programs");

    // QTEST compares with the current row's "listed" column, so one line covers the rows that
    // expect the file and those that do not.
    QTEST(itemsOf(fileList(picker.picker)).contains(name), "listed");
    QVERIFY(!itemsOf(fileList(picker.picker)).contains("folder"));
}

void BrowserPickerTest::confirm_data() {
    QTest::addColumn<QString>("firstFolder");  // empty: the test's folder
    QTest::addColumn<QString>("file");         // empty: none selected
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("expected");  // below the test's folder, or a whole path

    QTest::newRow("Ok with a file") << ""
                                    << "webview" << false << "browsers/webview";
    // With no file selected, Ok hands over the open folder with a trailing separator.
    QTest::newRow("Ok without a file") << ""
                                       << "" << false << "browsers/";
    QTest::newRow("double-click on a file") << ""
                                            << "surf.sh" << true << "browsers/surf.sh";
    // The root already ends in a separator, so the result has to be "/" on Unix and not "//".
    QTest::newRow("Ok in the root folder")
        << QDir::rootPath() << "" << false << QDir::toNativeSeparators(QDir::rootPath());
}

void BrowserPickerTest::confirm() {
    QFETCH(QString, firstFolder);
    QFETCH(QString, file);
    QFETCH(bool, doubleClick);
    QFETCH(QString, expected);
    PickerFolders folders;
    PickerPlaces places = folders.places();
    if (!firstFolder.isEmpty()) {
        places.firstFolder = firstFolder;
    } else {
        // A row's path is relative. With a test folder of /tmp/x, "browsers/webview" becomes
        // /tmp/x/browsers/webview, and "browsers/" keeps its last slash. The root row skips this,
        // since its expected value is already whole.
        expected = QDir::toNativeSeparators(qtPath(folders.folder.path()) + "/" + expected);
    }
    Picker picker(places);
    if (firstFolder.isEmpty()) {
        openSubFolder(picker.picker, "browsers");
        // Of the four things in browsers, readme.txt has no execute bit and lib is a folder, which
        // leaves two.
        QCOMPARE(itemsOf(fileList(picker.picker)), (QStringList{"surf.sh", "webview"}));
    }

    // The double-click has to confirm by itself, so Ok is not pressed on this path. The local flag
    // hides the helper of the same name, which clickFile still calls.
    if (doubleClick) {
        clickFile(picker.picker, file, true);
    } else {
        if (!file.isEmpty()) {
            clickFile(picker.picker, file);
        }
        click(picker.picker, "Command1");
    }

    // Exactly one signal, also for a double-click, whose first click merely selects.
    QCOMPARE(picker.chosen.count(), 1);
    QCOMPARE(picker.field.text(), expected);
    QVERIFY(!picker.picker.isVisible());
}

void BrowserPickerTest::cancelKeepsFolderAndSelection() {
    PickerFolders folders;
    Picker picker(folders.places());
    openSubFolder(picker.picker, "browsers");
    clickFile(picker.picker, "webview");

    click(picker.picker, "Command2");

    QVERIFY(!picker.picker.isVisible());
    QCOMPARE(picker.chosen.count(), 0);
    QCOMPARE(picker.field.text(), "unchanged");

    // The same picker is shown again rather than a new one, which is what makes the kept folder
    // and selection visible.
    showAndWait(picker.picker);
    const QString browsers = QDir::toNativeSeparators(qtPath(folders.folder / "browsers"));
    QCOMPARE(picker.picker.openFolder(), browsers);
    QCOMPARE(fileList(picker.picker)->selectedItems().size(), 1);
    QCOMPARE(fileList(picker.picker)->selectedItems().front()->text(), "webview");
    // Ok without a new click hands over the file selected before the cancel.
    click(picker.picker, "Command1");
    QCOMPARE(picker.field.text(), browsers + QDir::separator() + "webview");
}

// Choosing a drive goes to its current folder, here "inner", and not to its root. Going back to
// drive 0 opens the first folder again, with its sub-folders read anew or kept.
void BrowserPickerTest::driveOpensItsCurrentFolder() {
    PickerFolders folders;
    Picker picker(folders.places());

    chooseDrive(picker.picker, 1);

    QCOMPARE(picker.picker.openFolder(),
             QDir::toNativeSeparators(qtPath(folders.secondDrive / "inner")));
    QCOMPARE(itemsOf(fileList(picker.picker)), QStringList{"viewer"});

    chooseDrive(picker.picker, 0);
    QCOMPARE(picker.picker.openFolder(), QDir::toNativeSeparators(qtPath(folders.folder.path())));
    QCOMPARE(childrenOf(openFolderItem(picker.picker)), (QStringList{"browsers", "empty"}));
}

// A folder that cannot be read has to leave a current item with no children and an empty file
// list; the second half then picks a program from drive 0 to show that the lists still work.
void BrowserPickerTest::unreadableDriveLeavesThePickerUsable() {
    PickerFolders folders;
    Picker picker(folders.places());

    chooseDrive(picker.picker, 2);

    QCOMPARE(fileList(picker.picker)->count(), 0);
    QVERIFY(openFolderItem(picker.picker) != nullptr);
    QCOMPARE(openFolderItem(picker.picker)->childCount(), 0);
    QVERIFY(picker.picker.isVisible());

    chooseDrive(picker.picker, 0);
    openSubFolder(picker.picker, "browsers");
    clickFile(picker.picker, "webview");
    click(picker.picker, "Command1");
    QCOMPARE(picker.field.text(),
             QDir::toNativeSeparators(qtPath(folders.folder / "browsers/webview")));
}

// Through the Program Configuration window: its first "&Browse" creates the picker at
// the root folder; the chosen program becomes an edit of the browser field, unsaved.
void BrowserPickerTest::browseButtonOpensOnePicker() {
    TempFolder appFolder;
    PickerFolders folders;
    test::ScriptedOperator boxes;
    ProgramConfigWindow window(appFolder / ProgramSettingsFileName, boxes);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* browse = window.findChild<QPushButton*>("Command3");
    QVERIFY(browse->isEnabled());

    QTest::mouseClick(browse, Qt::LeftButton);
    auto* shown = window.findChild<BrowserPicker*>("BrowserPicker");
    QVERIFY(shown != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->openFolder(), QDir::toNativeSeparators(QDir::rootPath()));

    // Down from the root, one folder at a time, as the operator goes.
    const QString target = QDir(qtPath(folders.folder / "browsers")).canonicalPath();
    // /tmp/x/browsers gives the steps tmp, x and browsers. The empty part before the first slash
    // is skipped, as the root is already open.
    for (const QString& step : target.split('/', Qt::SkipEmptyParts)) {
        openSubFolder(*shown, step);
    }
    QCOMPARE(QDir(shown->openFolder()).canonicalPath(), target);
    clickFile(*shown, "webview");
    click(*shown, "Command1");

    auto* browserPath = window.findChild<QLineEdit*>("Text5");
    QCOMPARE(browserPath->text(), QDir::toNativeSeparators(shown->openFolder() + "/webview"));
    QVERIFY(!shown->isVisible());
    // The pick changed the field alone; the settings file appears with a save, and none was made.
    QVERIFY(!appFolder.exists(ProgramSettingsFileName));

    // The second press has to bring back the same picker, still at the folder it was left in,
    // instead of adding another child window.
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(window.findChildren<BrowserPicker*>().size(), 1);
    QVERIFY(shown->isVisible());
    QCOMPARE(QDir(shown->openFolder()).canonicalPath(), target);
}

void BrowserPickerTest::keysOnAFolder_data() {
    QTest::addColumn<Qt::Key>("move");  // from the open folder to another
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("opened");  // beside the first folder; empty: it stays open

    const Qt::KeyboardModifiers none;
    QTest::newRow("Return on a sub-folder") << Qt::Key_Down << Qt::Key_Return << none << "browsers";
    // A real keypad Enter arrives with the keypad modifier, so the row sends it too; a check for
    // no modifiers at all would miss this key.
    QTest::newRow("keypad Enter on a sub-folder")
        << Qt::Key_Down << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << "browsers";
    QTest::newRow("Space on a sub-folder") << Qt::Key_Down << Qt::Key_Space << none << "browsers";
    // The folder above is the item before the open one in the tree, so one Up reaches it.
    QTest::newRow("Return on the folder above") << Qt::Key_Up << Qt::Key_Return << none << "..";
    // Two presses of Down move the current item twice; the open folder must not follow.
    QTest::newRow("moving alone opens nothing") << Qt::Key_Down << Qt::Key_Down << none << "";
    QTest::newRow("Ctrl+Space opens nothing")
        << Qt::Key_Down << Qt::Key_Space << Qt::KeyboardModifiers(Qt::ControlModifier) << "";
}

void BrowserPickerTest::keysOnAFolder() {
    QFETCH(Qt::Key, move);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, opened);
    PickerFolders folders;
    Picker picker(folders.places());
    QTreeWidget* list = folderList(picker.picker);
    // The keys are meant for the folder list, so it takes the focus as it would for an operator.
    list->setFocus();

    QTest::keyClick(list, move);
    QTest::keyClick(list, key, modifiers);

    const QString first = qtPath(folders.folder.path());
    // With a first folder of /tmp/x, "browsers" gives /tmp/x/browsers, ".." is cleaned to /tmp,
    // and an empty entry leaves /tmp/x.
    const QString expected =
        opened.isEmpty() ? first : QDir::cleanPath(QDir(first).filePath(opened));
    QCOMPARE(picker.picker.openFolder(), QDir::toNativeSeparators(expected));
    // The contents are known for this folder alone; the folder above belongs to the system.
    if (opened == "browsers") {
        QCOMPARE(itemsOf(fileList(picker.picker)), (QStringList{"surf.sh", "webview"}));
    }
    // Return and Enter open a folder here and must not reach Ok, which would confirm and close the
    // picker.
    QCOMPARE(picker.chosen.count(), 0);
}

QTEST_MAIN(BrowserPickerTest)
#include "BrowserPickerTest.moc"
