#include "ui/ListReadingWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lists/ListReading.h"
#include "core/run/Messages.h"
#include "core/settings/ListReadings.h"
#include "core/settings/ListSection.h"
#include "core/settings/ListsFileLine.h"
#include "core/settings/ListsFileText.h"
#include "core/settings/StoredPath.h"
#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QPoint ListReadingWindow::Place(432, 98);
const QSize ListReadingWindow::ClientSize(321, 365);
const std::array<std::string_view, 8> ListReadingWindow::ChoiceKeys{
    ReadKey, EncodingKey, CaseKey, LinksKey, DetailsKey, MissingKey, DescriptionsKey, UnlistedKey};

namespace {

struct ChoiceRow {
    const char* caption;
    const char* name;
    std::vector<std::string_view> values;  // the first is the default
};

template <size_t N>
std::vector<std::string_view> valuesOf(const std::array<std::string_view, N>& names) {
    return {names.begin(), names.end()};
}

const std::array<ChoiceRow, 8>& choiceRows() {
    static const std::array<ChoiceRow, 8> rows{{
        {"&Read:", "ReadChoice", valuesOf(ReadModeNames)},
        {"&Encoding:", "EncodingChoice", valuesOf(ListEncodingNames)},
        {"&Case:", "CaseChoice", valuesOf(LetterCaseNames)},
        {"&Links:", "LinksChoice", valuesOf(LinkTargetNames)},
        {"&Details:", "DetailsChoice", valuesOf(DetailSourceNames)},
        {"&Missing files:", "MissingChoice", valuesOf(MissingFileNames)},
        {"Descri&ptions:", "DescriptionsChoice", valuesOf(DescriptionSourceNames)},
        {"&Unlisted files:", "UnlistedChoice", valuesOf(UnlistedFilesNames)},
    }};
    return rows;
}

QLabel* label(QWidget* window, const QString& caption, const QRect& place, QWidget* buddy) {
    auto* label = new QLabel(caption, window);
    label->setGeometry(place);
    label->setBuddy(buddy);
    return label;
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

}  // namespace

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

    for (size_t row = 0; row < choiceRows().size(); ++row) {
        const int y = 56 + static_cast<int>(row) * 28;
        auto* choice = new QComboBox(this);
        choice->setObjectName(choiceRows()[row].name);
        choice->setGeometry(112, y, 201, 21);
        label(this, choiceRows()[row].caption, QRect(8, y + 2, 97, 17), choice);
        choices_[row] = choice;
    }

    filesFolder_ = new QLineEdit(this);
    filesFolder_->setObjectName("FilesFolder");
    filesFolder_->setGeometry(8, 300, 225, 21);
    label(this, "&Files folder:", QRect(8, 284, 225, 17), filesFolder_);
    QPushButton* browse = placedButton(this, "&Browse...", "BrowseButton", QRect(240, 298, 73, 25));
    QPushButton* save = placedButton(this, "&Save", "SaveButton", QRect(160, 332, 73, 25));
    QPushButton* close = placedButton(this, "&Close", "CloseButton", QRect(240, 332, 73, 25));

    connect(sections_, &QComboBox::activated, this, &ListReadingWindow::showSection);
    connect(browse, &QPushButton::clicked, this, &ListReadingWindow::browse);
    connect(save, &QPushButton::clicked, this, &ListReadingWindow::save);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void ListReadingWindow::showFor(const std::optional<std::string>& listPath) {
    sections_->clear();
    if (listPath) {
        sections_->addItem(qtText(*listPath), qtText(sectionOf(*listPath)));
    }
    sections_->addItem("All lists", QString(AllListsSection));
    sections_->setCurrentIndex(0);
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
        if (sameListsSection(section.name, listPath)) {
            return listPath;
        }
        // As the loader picks among several: the first by name.
        if ((!found || section.name < *found) && section.name != AllListsSection &&
            sectionNamesList(section.name, listPath, appFolder_)) {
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
    for (size_t row = 0; row < choiceRows().size(); ++row) {
        const ChoiceRow& choice = choiceRows()[row];
        const std::string_view key = ChoiceKeys[row];
        QComboBox* box = choices_[row];
        box->clear();
        // What stands when this section leaves the key out.
        const std::string inherited =
            allLists
                ? std::string(choice.values.front())
                : text.value(AllListsSection, key).value_or(std::string(choice.values.front()));
        box->addItem(qtText((allLists ? "default: " : "as all lists: ") + inherited), QString());
        for (std::string_view value : choice.values) {
            box->addItem(qtText(value), qtText(value));
        }
        box->setCurrentIndex(0);
        if (const std::optional<std::string> value = text.value(shown, key)) {
            int at = box->findData(qtText(lowerAscii(*value)));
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
        start = QString::fromStdString(resolveStoredPath(start.toStdString(), appFolder_).string());
    } else {
        start = QString::fromStdString(appFolder_.string());
    }
    const QString picked = pick_ ? pick_(this, start)
                                 : QFileDialog::getExistingDirectory(this, "Files Folder", start,
                                                                     QFileDialog::ShowDirsOnly);
    if (!picked.isEmpty()) {
        filesFolder_->setText(picked);
    }
}

void ListReadingWindow::save() {
    ListsFileText text;
    Status status = ListsFileText::load(readingsFile_, text);
    const std::string shown = section();
    for (size_t row = 0; row < choiceRows().size() && status.isOk(); ++row) {
        const std::string value = choices_[row]->currentData().toString().toStdString();
        const std::optional<std::string> stored = text.value(shown, ChoiceKeys[row]);
        if (value.empty()) {
            text.remove(shown, ChoiceKeys[row]);
        } else if (!stored || lowerAscii(*stored) != value) {
            // A value as it stands, "CP866" too, keeps its line.
            status = text.set(shown, ChoiceKeys[row], value);
        }
    }
    if (status.isOk()) {
        const std::string folder = filesFolder_->text().toStdString();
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
    ListReadings readings;
    if (Status read = readListReadings(readingsFile_, readings); !read.isOk()) {
        operator_.showMessage(messageBox(MessageId::ListReadingsUnreadable, read));
    }
}

}  // namespace kolvane
