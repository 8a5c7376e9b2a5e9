/*
 * Edits the reading keys of one section of the lists file through a row of choices per option and
 * a field for the files folder. showFor() fills the section box and calls showSection(), which
 * loads the file and sets the fields; save() loads the file again, applies the fields to the
 * section shown and writes it back. No parsed text is kept between the two; section() ties them
 * together by naming the section. Empty data in a choice means that the section leaves the key
 * out.
 */
#include "ui/ListReadingWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lists/ListReading.h"
#include "core/run/Messages.h"
#include "core/settings/ListSection.h"
#include "core/settings/ListsFile.h"
#include "core/settings/ListsFileLine.h"
#include "core/settings/ListsFileText.h"
#include "core/settings/ReadingOptions.h"
#include "core/settings/StoredPath.h"
#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QPoint ListReadingWindow::Place(432, 98);
const QSize ListReadingWindow::ClientSize(321, 393);

namespace {

// The options with a row of choices, in the order of the rows.
std::vector<const ReadingOption*> choiceOptions() {
    std::vector<const ReadingOption*> choices;
    for (const ReadingOption& option : readingOptions()) {
        if (option.isChoice()) {
            choices.push_back(&option);
        }
    }
    return choices;
}

// "ReadChoice" for the key read.
QString choiceName(std::string_view key) {
    // The key must not be empty and must begin with a lower-case ASCII letter: 'r' is 114, and 114
    // - 97 + 65 = 82, which is 'R'.
    std::string name(key);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return QString::fromStdString(name + "Choice");
}

const ReadingOption& filesOption() {
    return *readingOption(FilesKey);
}

QLabel* label(QWidget* window, const QString& caption, const QRect& place, QWidget* buddy) {
    auto* label = new QLabel(caption, window);
    label->setGeometry(place);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// readingsFile_ is built from the member appFolder_, since the parameter has been moved from by
// then; the member must stay declared before readingsFile_.
ListReadingWindow::ListReadingWindow(std::filesystem::path appFolder,
                                     OperatorInterface& operatorInterface, QWidget* owner,
                                     PickFolder pick, FileSystem& fileSystem)
    : QWidget(owner),
      appFolder_(std::move(appFolder)),
      readingsFile_(appFolder_ / ListReadingsFileName),
      operator_(operatorInterface),
      pick_(std::move(pick)),
      fileSystem_(&fileSystem) {
    setObjectName("ListReadingWindow");
    setWindowFrame(this, WindowFrame::Tool);
    setWindowTitle("List Reading");
    setFont(windowFont());
    placeClientArea(this, Place, ClientSize);

    sections_ = new QComboBox(this);
    sections_->setObjectName("SectionChoice");
    sections_->setGeometry(8, 24, 305, 21);
    label(this, "Reading &of:", QRect(8, 8, 305, 17), sections_);

    for (const ReadingOption* option : choiceOptions()) {
        // Rows are 28 apart: the first stands at 56, the third at 56 + 2 * 28 = 112. The count of
        // choices_ serves as the row number, so a box is pushed only after it is placed.
        const int y = 56 + static_cast<int>(choices_.size()) * 28;
        auto* choice = new QComboBox(this);
        choice->setObjectName(choiceName(option->key));
        choice->setGeometry(112, y, 201, 21);
        label(this, qtText(option->caption), QRect(8, y + 2, 97, 17), choice);
        choices_.push_back({option, choice});
    }

    // The files folder and the buttons below the rows.
    const int below = 56 + static_cast<int>(choices_.size()) * 28;
    filesFolder_ = new QLineEdit(this);
    filesFolder_->setObjectName("FilesFolder");
    filesFolder_->setGeometry(8, below + 20, 225, 21);
    label(this, qtText(filesOption().caption), QRect(8, below + 4, 225, 17), filesFolder_);
    QPushButton* browse =
        placedButton(this, "&Browse...", "BrowseButton", QRect(240, below + 18, 73, 25));
    QPushButton* save = placedButton(this, "&Save", "SaveButton", QRect(160, below + 52, 73, 25));
    QPushButton* close =
        placedButton(this, "&Close", "CloseButton", QRect(240, below + 52, 73, 25));

    connect(sections_, &QComboBox::activated, this, &ListReadingWindow::showSection);
    connect(browse, &QPushButton::clicked, this, &ListReadingWindow::browse);
    connect(save, &QPushButton::clicked, this, &ListReadingWindow::save);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

// With a list, the box offers it first and all lists second; without one, all lists alone. The
// item's data is the section name, which may be spelled otherwise than the caption.
void ListReadingWindow::showFor(const std::optional<std::string>& listPath) {
    sections_->clear();
    if (listPath) {
        sections_->addItem(qtText(*listPath), qtText(sectionOf(*listPath)));
    }
    sections_->addItem("All lists", QString(AllListsSection));
    sections_->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated, so the fields are filled by this call.
    showSection();
    showWindow(this);
}

// The section the run reads for the list, as the file spells it: edited there rather
// than beside it under the spelling of gacfg.dat.
std::string ListReadingWindow::sectionOf(const std::string& listPath) const {
    ListsFileText text;
    if (!ListsFileText::load(readingsFile_, text).isOk()) {
        return listPath;  // showSection tells why
    }
    std::optional<std::string> found;
    for (const ListsFileText::Section& section : text.sections()) {
        // A section that sameListsSection matches wins at once, even after another candidate was
        // found.
        if (sameListsSection(section.name, listPath)) {
            return listPath;
        }
        // As the loader picks among several: the first by name.
        if ((!found || section.name < *found) && section.name != AllListsSection &&
            sectionNamesList(section.name, listPath, appFolder_)) {
            // With candidates b.txt and a.txt, found ends as a.txt, whatever their order in the
            // file.
            found = section.name;
        }
    }
    return found.value_or(listPath);
}

std::string ListReadingWindow::section() const {
    return sections_->currentData().toString().toStdString();
}

// What the file holds now: a save of another section meanwhile shows.
void ListReadingWindow::showSection() {
    ListsFileText text;
    if (Status loaded = ListsFileText::load(readingsFile_, text); !loaded.isOk()) {
        operator_.showMessage(messageBox(MessageId::ListReadingsUnreadable, loaded));
    }
    const std::string shown = section();
    const bool allLists = shown == AllListsSection;
    for (const auto& [option, box] : choices_) {
        const std::string_view key = option->key;
        const std::string fallback(option->words.front());
        box->clear();
        // What stands when this section leaves the key out.
        const std::string inherited =
            allLists ? fallback : text.value(AllListsSection, key).value_or(fallback);
        // The first item carries empty data, which save() takes as leaving the key out. Its
        // caption shows what then applies: the value in the all-lists section if there is one,
        // else the option's first word.
        box->addItem(qtText((allLists ? "default: " : "as all lists: ") + inherited), QString());
        for (std::string_view value : option->words) {
            box->addItem(qtText(value), qtText(value));
        }
        box->setCurrentIndex(0);
        if (const std::optional<std::string> value = text.value(shown, key)) {
            // The stored value is looked up by its readingWord form. With three words the items
            // are 0 to 3, so an unmatched value is added at 4, which is count() - 1.
            int at = box->findData(qtText(readingWord(*value)));
            if (at < 0) {
                // Kept as the file has it, so that a save leaves it alone.
                box->addItem(qtText(*value), qtText(*value));
                at = box->count() - 1;
            }
            box->setCurrentIndex(at);
        }
    }
    filesFolder_->setText(qtText(text.value(shown, FilesKey).value_or(std::string())));
    filesFolder_->setPlaceholderText(allLists ? "the list's own folder" : "as all lists");
}

void ListReadingWindow::browse() {
    QString start = filesFolder_->text();
    if (!start.isEmpty()) {
        // The field may hold a path in stored form, so it is resolved with the program folder
        // before the dialog starts there.
        start = QString::fromStdString(resolveStoredPath(start.toStdString(), appFolder_).string());
    } else {
        start = QString::fromStdString(appFolder_.string());
    }
    const QString picked = pick_ ? pick_(this, start)
                                 : QFileDialog::getExistingDirectory(this, "Files Folder", start,
                                                                     QFileDialog::ShowDirsOnly);
    // An empty result is a cancelled pick and leaves the field alone; a picked folder reaches the
    // file only through save().
    if (!picked.isEmpty()) {
        filesFolder_->setText(picked);
    }
}

void ListReadingWindow::save() {
    ListsFileText text;
    // One status runs through the whole save: the first failure skips the remaining edits and the
    // write, so a half-edited text is not written.
    Status status = ListsFileText::load(readingsFile_, text);
    const std::string shown = section();
    for (const auto& [option, box] : choices_) {
        if (!status.isOk()) {
            break;
        }
        const std::string value = box->currentData().toString().toStdString();
        const std::optional<std::string> stored = text.value(shown, option->key);
        if (value.empty()) {
            text.remove(shown, option->key);
        } else if (!stored || readingWord(*stored) != value) {
            // A value as it stands, "CP866" too, keeps its line.
            status = text.set(shown, option->key, value);
        }
    }
    if (status.isOk()) {
        const std::string folder = filesFolder_->text().toStdString();
        // An emptied field removes the key; a missing key never equals a folder, so a new one is
        // set.
        if (folder.empty()) {
            text.remove(shown, FilesKey);
        } else if (text.value(shown, FilesKey) != folder) {
            status = text.set(shown, FilesKey, folder);
        }
    }
    if (status.isOk()) {
        status = text.save(readingsFile_, *fileSystem_);
    }
    if (!status.isOk()) {
        operator_.showMessage(messageBox(MessageId::ListReadingsNotSaved, status));
        return;
    }
    // The sections this window leaves alone may still hold what a run refuses.
    ListsFile readings;
    // This reads the file just written, so a failure here is reported but does not undo the save.
    if (Status read = readListsFile(readingsFile_, readings); !read.isOk()) {
        operator_.showMessage(messageBox(MessageId::ListReadingsUnreadable, read));
    }
}

}  // namespace kolvane
