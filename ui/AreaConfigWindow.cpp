/*
 * Keeps the area base in five combo boxes used as parallel lists, where one row across them makes
 * up one area, and lets the operator look at, add and remove areas. fillFromFile and append bring
 * records from disk into the lists, workingCopy gathers them back, and save writes the result out.
 * An area's number and name have no list of their own: they are parsed from the display text in
 * areas_. Code that adds or removes a row must do so in the five lists together, or the fields of
 * different areas get mixed.
 */
#include "ui/AreaConfigWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/run/Messages.h"
#include "core/run/NewArea.h"
#include "core/settings/AreaNumbers.h"
#include "core/settings/RemovalAnswer.h"
#include "ui/FrameStyle.h"
#include "ui/HiddenListComboBox.h"
#include "ui/ListReadingWindow.h"
#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QPoint AreaConfigWindow::Place(155, 98);
// One row below the designed area for the reading of the list.
const QSize AreaConfigWindow::ClientSize(257, 317);

namespace {

QLabel* label(QWidget* window, const QString& caption, const char* name, const QRect& place) {
    auto* label = new QLabel(caption, window);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

QComboBox* hiddenList(QWidget* window, const char* name) {
    auto* list = new QComboBox(window);
    list->setObjectName(name);
    list->hide();
    return list;
}

QRadioButton* option(QWidget* frame, const QString& caption, const char* name, const QRect& place) {
    auto* option = new QRadioButton(caption, frame);
    option->setObjectName(name);
    option->setGeometry(place);
    // This style's indicator is wider than the designed one; the caption must not be cut.
    option->resize(std::max(place.width(), option->sizeHint().width()), place.height());
    return option;
}

}  // namespace

AreaConfigWindow::AreaConfigWindow(const std::filesystem::path& appFolder,
                                   OperatorInterface& operatorInterface, QWidget* owner,
                                   FileSystem& fileSystem)
    : QWidget(owner),
      areaBaseFile_(appFolder / AreaBaseFileName),
      fileSystem_(&fileSystem),
      operator_(operatorInterface) {
    setObjectName("Form3");
    setWindowFrame(this, WindowFrame::Tool);
    setWindowTitle("Area Configuration");
    setFont(windowFont());
    placeClientArea(this, Place, ClientSize);

    label(this, "Area Number & Area Name:", "Label1", QRect(8, 8, 201, 17));
    areas_ = new QComboBox(this);
    areas_->setObjectName("Combo1");
    areas_->setGeometry(8, 24, 241, 21);
    areas_->setInsertPolicy(QComboBox::NoInsert);

    label(this, "Path and Filename of the input file:", "Label2", QRect(8, 56, 241, 17));
    listPaths_ = new HiddenListComboBox(this);
    listPaths_->setObjectName("Combo2");
    listPaths_->setGeometry(8, 72, 241, 21);

    auto* frame = new QGroupBox("Files.bbs Compatible file type:", this);
    useDesignedFrame(frame);
    frame->setObjectName("Frame1");
    frame->setGeometry(8, 104, 241, 97);
    // The buttons are children of the frame, so checking one unchecks its siblings, and their
    // places count from the frame's corner: (64, 16) in a frame at (8, 104) is (72, 120) in the
    // window.
    normal_ = option(frame, "Normal Files.bbs", "Option1", QRect(64, 16, 97, 17));
    extended_ = option(frame, "Extended Files.bbs", "Option2", QRect(64, 40, 121, 17));
    filesLst_ = option(frame, "Files.lst", "Option3", QRect(64, 64, 105, 17));

    label(this, "Virtual path to the files:", "Label3", QRect(8, 208, 217, 17));
    virtualPaths_ = new HiddenListComboBox(this);
    virtualPaths_->setObjectName("Combo3");
    virtualPaths_->setGeometry(8, 224, 241, 21);

    QPushButton* add = placedButton(this, "&Add area", "Command1", QRect(8, 256, 73, 25));
    QPushButton* remove = placedButton(this, "Remove Area", "Command2", QRect(88, 256, 81, 25));
    QPushButton* close = placedButton(this, "&Close", "Command3", QRect(176, 256, 73, 25));
    QPushButton* reading =
        placedButton(this, "List &Reading...", "ReadingButton", QRect(8, 288, 241, 25));
    readingWindow_ = new ListReadingWindow(appFolder, operator_, this);

    // Storage without a place on screen; the rows are read by index, so append has no current row
    // to preserve here.
    pageFiles_ = hiddenList(this, "Combo4");
    formats_ = hiddenList(this, "Combo5");

    // Chosen by mouse or keyboard; the window's own changes of the selection show nothing.
    connect(areas_, &QComboBox::activated, this, &AreaConfigWindow::showArea);
    connect(add, &QPushButton::clicked, this, &AreaConfigWindow::addArea);
    connect(remove, &QPushButton::clicked, this, &AreaConfigWindow::removeArea);
    connect(close, &QPushButton::clicked, this, &AreaConfigWindow::saveAndClose);
    connect(reading, &QPushButton::clicked, this, &AreaConfigWindow::showReading);

    // Must come after the five lists are created, since append uses them. Loading leaves no area
    // selected, so Normal is checked next as the starting choice.
    fillFromFile();
    normal_->setChecked(true);
}

// Row i of the five lists becomes entry i. The number is read from the display text, not counted
// from the row: once the second of three areas numbered 1 to 3 is removed, the entries carry 1 and
// 3.
AreaBase AreaConfigWindow::workingCopy() const {
    AreaBase base;
    for (int i = 0; i < areas_->count(); ++i) {
        const std::string displayText = areas_->itemText(i).toStdString();
        AreaEntry entry;
        entry.record.name = areaNameFromDisplay(displayText);
        entry.record.listPath = listPaths_->itemText(i).toStdString();
        entry.record.format = formats_->itemText(i).toStdString();
        entry.record.virtualPath = virtualPaths_->itemText(i).toStdString();
        entry.record.pageFile = pageFiles_->itemText(i).toStdString();
        entry.displayNumber = areaNumberFromDisplay(displayText);
        base.entries.push_back(std::move(entry));
    }
    return base;
}

// The chosen row leads to the number in its text, and that number picks the row in the other
// lists: a text numbered 3 shows their row 2. A number below 1 or above the count leaves the
// display as it was.
void AreaConfigWindow::showArea(int index) {
    if (index < 0) {
        return;
    }
    const int number = areaNumberFromDisplay(areas_->itemText(index).toStdString());
    if (number < 1 || number > areas_->count()) {
        return;
    }
    const int at = number - 1;
    listPaths_->setCurrentIndex(at);
    listPaths_->setEditText(listPaths_->itemText(at));
    virtualPaths_->setCurrentIndex(at);
    virtualPaths_->setEditText(virtualPaths_->itemText(at));
    // A stored format other than these three letters leaves the option buttons unchanged.
    const QString format = formats_->itemText(at);
    if (format == "N") {
        normal_->setChecked(true);
    } else if (format == "E") {
        extended_->setChecked(true);
    } else if (format == "L") {
        filesLst_->setChecked(true);
    }
}

// The list of the area chosen in Combo1, as stored; what is typed into Combo2 is taken
// nowhere, as everywhere in this window.
void AreaConfigWindow::showReading() {
    // Stays empty when no area is selected or its number has no row in listPaths_; showFor is
    // called in either case.
    std::optional<std::string> listPath;
    const int selected = areas_->currentIndex();
    if (selected >= 0) {
        const int number = areaNumberFromDisplay(areas_->itemText(selected).toStdString());
        if (number >= 1 && number <= listPaths_->count()) {
            listPath = listPaths_->itemText(number - 1).toStdString();
        }
    }
    readingWindow_->showFor(listPath);
}

// The new number is the count plus one, so after four areas it is 5. When the prompts yield no
// record, nothing is appended or saved. After a failed save the new area stays in the lists, so a
// later save can still write it.
void AreaConfigWindow::addArea() {
    if (areas_->count() >= AreaBaseCapacity) {
        operator_.showMessage(areaBaseFullMessage());
        return;
    }
    const int number = areas_->count() + 1;
    if (const std::optional<AreaRecord> record = askForNewArea(operator_, number)) {
        append(*record, areaDisplayText(number, record->name));
        save();
    }
}

void AreaConfigWindow::removeArea() {
    const std::string answer =
        operator_.askText(removeAreaPrompt(static_cast<size_t>(areas_->count())));
    if (answer.empty()) {
        return;
    }
    // The position counts rows from 0 and is applied to the five lists alike, which keeps them
    // parallel. An answer that gives no position removes nothing, but still leads to the reload
    // below.
    if (const auto position = removalPosition(answer, static_cast<size_t>(areas_->count()))) {
        const int at = static_cast<int>(*position);
        for (QComboBox* list : {areas_, listPaths_, virtualPaths_, pageFiles_, formats_}) {
            list->removeItem(at);
        }
        // The areas behind the removed one keep their numbers until the next save.
        save();
    }
    // Also after a failed save: the lists then show the file as it is.
    emptyLists();
    fillFromFile();
}

// save reports a failure itself and returns nothing, so both windows are hidden either way. The
// lists keep the working copy while the window is hidden.
void AreaConfigWindow::saveAndClose() {
    save();
    // The reading window belongs to this one; its unsaved choices stay in it.
    readingWindow_->hide();
    hide();
}

void AreaConfigWindow::fillFromFile() {
    for (const AreaEntry& entry : AreaBase::load(areaBaseFile_).entries) {
        append(entry.record, areaDisplayText(entry.displayNumber, entry.record.name));
    }
}

void AreaConfigWindow::emptyLists() {
    for (QComboBox* list : {areas_, listPaths_, virtualPaths_, pageFiles_, formats_}) {
        list->clear();
    }
    // append carries the shown text over from before each insertion, so text left in these boxes
    // would survive the refill.
    listPaths_->clearEditText();
    virtualPaths_->clearEditText();
}

// Notes what is shown before the items go in and puts it back afterwards. On empty lists the noted
// index is -1, which undoes the automatic selection of the first item.
void AreaConfigWindow::append(const AreaRecord& record, const std::string& displayText) {
    const int selected = areas_->currentIndex();
    const int shownListPath = listPaths_->currentIndex();
    const QString listPathText = listPaths_->currentText();
    const int shownVirtualPath = virtualPaths_->currentIndex();
    const QString virtualPathText = virtualPaths_->currentText();

    areas_->addItem(qtText(displayText));
    listPaths_->addItem(qtText(record.listPath));
    virtualPaths_->addItem(qtText(record.virtualPath));
    pageFiles_->addItem(qtText(record.pageFile));
    formats_->addItem(qtText(record.format));

    // A list that was empty selects its first item on its own.
    areas_->setCurrentIndex(selected);
    listPaths_->setCurrentIndex(shownListPath);
    // Set after the index, because changing the index can replace the text that was typed.
    listPaths_->setEditText(listPathText);
    virtualPaths_->setCurrentIndex(shownVirtualPath);
    virtualPaths_->setEditText(virtualPathText);
}

void AreaConfigWindow::save() {
    const Status saved = workingCopy().save(areaBaseFile_, *fileSystem_);
    if (!saved.isOk()) {
        operator_.showMessage(areaBaseNotSavedMessage(saved));
    }
}

}  // namespace kolvane
