// The Program Configuration window: saving, discarding and a save that fails, with the
// file on disk checked each time.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "core/run/Messages.h"
#include "tests/support/FileText.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/BoxAnswerer.h"
#include "ui/ProgramConfigWindow.h"
#include "ui/QtOperatorInterface.h"

using namespace kolvane;
using kolvane::test::crlfLines;
using kolvane::test::TempFolder;

namespace {

// fields() reads the edits in this order, so two of its lists can be compared position by
// position; an edit left out here would drop out of those comparisons unnoticed.
const char* const FieldNames[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};

QLineEdit* field(ProgramConfigWindow& window, const char* name) {
    // findChild gives null when no QLineEdit has this object name. The callers use the result
    // unchecked, so renaming a widget in the window crashes these tests rather than failing a
    // comparison.
    return window.findChild<QLineEdit*>(name);
}

QStringList fields(ProgramConfigWindow& window) {
    QStringList texts;
    for (const char* name : FieldNames) {
        texts << field(window, name)->text();
    }
    return texts;
}

// Edits through key events rather than setText(), so the line edit takes the same path as with a
// typing operator, its textEdited() signal included.
void retype(ProgramConfigWindow& window, const char* name, const QString& text) {
    QLineEdit* edit = field(window, name);
    edit->selectAll();
    // Typing would replace the selection by itself, but keyClicks() sends nothing for an empty
    // text; without this key the row that wants an empty web root would keep the old one.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void click(ProgramConfigWindow& window, const char* name) {
    QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
}

// Holds two lines more than the window has fields. A save writes only the five field lines, so
// comparing the file with this text catches a save even when no field was edited.
const std::string StoredFile = crlfLines({"Old Site", "old.example", "old@example", "C:\\old\\",
                                          "old-browser", "sixth line", "seventh line"});

}  // namespace

class ProgramConfigWindowTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsAreTheLiveSettings();
    void saveWritesTheFieldsAndHides_data();
    void saveWritesTheFieldsAndHides();
    void loseChanges_data();
    void loseChanges();
    void loseChangesAfterSaveGoesBackToTheSavedValues();
    void failedSaveKeepsTheWindowAndTheStoredValues();
    void loseChangesInTheRealBox_data();
    void loseChangesInTheRealBox();
};

void ProgramConfigWindowTest::fieldsAreTheLiveSettings() {
    TempFolder folder;
    folder.write("pcfg.dat", StoredFile);
    test::ScriptedOperator asker;
    ProgramConfigWindow window(folder / "pcfg.dat", asker);
    window.show();

    retype(window, "Text1", "New Site");
    retype(window, "Text4", "D:\\www");

    // The edits show in settings() at once, while storedSettings() and the file keep the loaded
    // values until a save. The web root is still "D:\www" here: the closing backslash is added by
    // saving, not by typing.
    const ProgramSettings live = window.settings();
    QCOMPARE(live.siteName, std::string("New Site"));
    QCOMPARE(live.webRoot, std::string("D:\\www"));
    QCOMPARE(live.browserPath, std::string("old-browser"));
    QCOMPARE(window.storedSettings().siteName, std::string("Old Site"));
    QCOMPARE(folder.read("pcfg.dat"), StoredFile);
}

void ProgramConfigWindowTest::saveWritesTheFieldsAndHides_data() {
    QTest::addColumn<QString>("webRoot");
    QTest::addColumn<QString>("savedWebRoot");
    QTest::newRow("backslash appended") << "D:\\www"
                                        << "D:\\www\\";
    QTest::newRow("final backslash kept") << "D:\\www\\"
                                          << "D:\\www\\";
    QTest::newRow("empty becomes one backslash") << ""
                                                 << "\\";
    // Only a backslash counts as the closing separator, so "/srv/www/" gains one after its slash.
    QTest::newRow("slash does not count") << "/srv/www/"
                                          << "/srv/www/\\";
}

void ProgramConfigWindowTest::saveWritesTheFieldsAndHides() {
    QFETCH(QString, webRoot);
    QFETCH(QString, savedWebRoot);
    TempFolder folder;
    folder.write("pcfg.dat", StoredFile);
    test::ScriptedOperator asker;
    ProgramConfigWindow window(folder / "pcfg.dat", asker);
    window.show();
    // All five fields get new values, so the file check below proves which field goes to which
    // line and that the two extra stored lines are gone.
    retype(window, "Text1", "Site");
    retype(window, "Text2", "site.example");
    retype(window, "Text3", "web@site.example");
    retype(window, "Text4", webRoot);
    retype(window, "Text5", "/usr/bin/firefox");

    click(window, "Command2");

    QVERIFY(!window.isVisible());
    QVERIFY(asker.record.boxes.empty());
    QCOMPARE(folder.read("pcfg.dat"), crlfLines({"Site", "site.example", "web@site.example",
                                                 savedWebRoot.toStdString(), "/usr/bin/firefox"}));
    // The completed web root goes back into the field as well. Otherwise "D:\www" in the window
    // would differ from "D:\www\" in the stored settings, and the next comparison would fail.
    QCOMPARE(field(window, "Text4")->text(), savedWebRoot);
    QCOMPARE(window.storedSettings(), window.settings());
    window.show();
    QCOMPARE(field(window, "Text4")->text(), savedWebRoot);
}

void ProgramConfigWindowTest::loseChanges_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("Yes") << MessageAnswer::Yes;
    QTest::newRow("No") << MessageAnswer::No;
}

void ProgramConfigWindowTest::loseChanges() {
    QFETCH(MessageAnswer, answer);
    TempFolder folder;
    folder.write("pcfg.dat", StoredFile);
    test::ScriptedOperator asker;
    // The answer has to be scripted before the click, because the question is asked and answered
    // inside it.
    asker.script.answers = {answer};
    ProgramConfigWindow window(folder / "pcfg.dat", asker);
    window.show();
    const QStringList stored = fields(window);
    retype(window, "Text1", "Edited Site");
    retype(window, "Text5", "edited-browser");
    const QStringList edited = fields(window);

    click(window, "Command1");

    QCOMPARE(asker.record.boxes.size(), size_t(1));
    QCOMPARE(asker.record.boxes[0], discardChangesQuestion());
    if (answer == MessageAnswer::Yes) {
        QVERIFY(!window.isVisible());
        QCOMPARE(fields(window), stored);
    } else {
        QVERIFY(window.isVisible());
        QCOMPARE(fields(window), edited);
    }
    QCOMPARE(folder.read("pcfg.dat"), StoredFile);
}

void ProgramConfigWindowTest::loseChangesAfterSaveGoesBackToTheSavedValues() {
    TempFolder folder;
    folder.write("pcfg.dat", StoredFile);
    test::ScriptedOperator asker;
    // One answer is enough: the save asks nothing, so it is left for the discard question after
    // the second edit.
    asker.script.answers = {MessageAnswer::Yes};
    ProgramConfigWindow window(folder / "pcfg.dat", asker);
    window.show();
    retype(window, "Text1", "Saved Site");
    click(window, "Command2");
    const std::string saved = folder.read("pcfg.dat");
    QCOMPARE(saved,
             crlfLines({"Saved Site", "old.example", "old@example", "C:\\old\\", "old-browser"}));

    window.show();
    retype(window, "Text1", "Unsaved Site");
    click(window, "Command1");

    // Discarding goes back to the last save, not to the values loaded when the window was built,
    // which would give "Old Site".
    QCOMPARE(field(window, "Text1")->text(), QString("Saved Site"));
    QCOMPARE(folder.read("pcfg.dat"), saved);
}

void ProgramConfigWindowTest::failedSaveKeepsTheWindowAndTheStoredValues() {
    TempFolder folder;
    // A regular file in the middle of the path makes the save fail with ENOTDIR for any user; a
    // folder without write permission would not stop root.
    folder.write("blocker", "a regular file, so no folder can be made below it");
    const std::filesystem::path settingsFile = folder.path() / "blocker" / "sub" / "pcfg.dat";
    test::ScriptedOperator asker;
    // Used in order: Ok closes the error box of the failed save, Yes answers the discard question
    // at the end.
    asker.script.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    ProgramConfigWindow window(settingsFile, asker);
    window.show();
    const ProgramSettings stored = window.storedSettings();
    retype(window, "Text1", "Edited Site");
    // Typed without a closing backslash, so the comparison with the edited fields also shows that
    // a failed save does not put the completed web root into the window.
    retype(window, "Text4", "D:\\www");
    const QStringList edited = fields(window);

    click(window, "Command2");

    QVERIFY(window.isVisible());
    QCOMPARE(fields(window), edited);
    QCOMPARE(window.storedSettings(), stored);
    QCOMPARE(asker.record.boxes.size(), size_t(1));
    const MessageBox& box = asker.record.boxes[0];
    QCOMPARE(box.text, "Could not save the program settings:\n" + settingsFile.string() + ": " +
                           std::strerror(ENOTDIR));
    QCOMPARE(box.icon, MessageIcon::Stop);
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QCOMPARE(box.title, std::string("Kolvane"));
    QVERIFY(!std::filesystem::exists(settingsFile));

    // The failed save must not have moved the values that discarding returns to.
    click(window, "Command1");
    QVERIFY(!window.isVisible());
    QCOMPARE(window.settings(), stored);
}

void ProgramConfigWindowTest::loseChangesInTheRealBox_data() {
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<bool>("lost");
    QTest::newRow("Yes") << QMessageBox::Yes << true;
    QTest::newRow("No") << QMessageBox::No << false;
}

void ProgramConfigWindowTest::loseChangesInTheRealBox() {
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, lost);
    TempFolder folder;
    folder.write("pcfg.dat", StoredFile);
    QWidget pageConfiguration;
    const RunWindows windows{&pageConfiguration};
    QtOperatorInterface boxes(windows);
    ProgramConfigWindow window(folder / "pcfg.dat", boxes);
    window.show();
    retype(window, "Text3", "edited@example");
    BoxAnswerer answerer;

    // Queued before the click, since the real box runs its own event loop and the click returns
    // only once the box is closed.
    answerer.clickNext(button);
    click(window, "Command1");

    QVERIFY(answerer.seen().seen);
    QCOMPARE(answerer.seen().title, QString("Discard changes"));
    QCOMPARE(answerer.seen().text, QString("Do you realy want to lose changes ?"));
    QCOMPARE(answerer.seen().icon, QMessageBox::Critical);
    QCOMPARE(answerer.seen().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(answerer.seen().defaultButton, QMessageBox::No);
    QCOMPARE(window.isVisible(), !lost);
    QCOMPARE(field(window, "Text3")->text(), lost ? QString("old@example") : "edited@example");
}

QTEST_MAIN(ProgramConfigWindowTest)
#include "ProgramConfigWindowTest.moc"
