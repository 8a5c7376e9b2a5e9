/*
 * Lets the user pick a program by walking through folders, with a tree of folders, a list of the
 * programs in the open one and a box of drives. Double clicks, keys in the tree and the choice of
 * a drive lead to open, which sets openFolder_ and rebuilds the tree and the file list from it.
 * confirm joins that folder with the selected file, emits browserChosen and hides the window;
 * Cancel hides it without a signal.
 */
#include "ui/BrowserPicker.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QSize BrowserPicker::ClientSize(312, 213);

namespace {

// Holds an item's full path, since its caption shows just the folder's name below the root.
constexpr int PathRole = Qt::UserRole;

// The programs of a folder: "*.exe" where programs are named so, elsewhere the files
// that may be executed.
QStringList programNames(const QString& folder) {
    QDir dir(folder);
#ifdef Q_OS_WIN
    dir.setNameFilters({"*.exe"});
    dir.setFilter(QDir::Files);
#else
    dir.setFilter(QDir::Files | QDir::Executable);
#endif
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QStringList subFolders(const QString& folder) {
    QDir dir(folder);
    dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

// From the root down to `folder`.
QStringList pathOf(const QString& folder) {
    QStringList path;
    QString at = folder;
    for (;;) {
        path.prepend(at);
        const QString parent = QFileInfo(at).path();
        // A root is its own parent, which ends the walk: "/usr/bin" gives "/", "/usr", "/usr/bin".
        // The test for "." ends it for a relative path, so the result has at least one entry.
        if (parent == at || parent.isEmpty() || parent == ".") {
            break;
        }
        at = parent;
    }
    return path;
}

// The item has no owner until the caller adds it to the tree or to a parent item.
QTreeWidgetItem* folderItem(const QString& path, const QString& caption, const QIcon& icon) {
    auto* item = new QTreeWidgetItem({caption});
    item->setIcon(0, icon);
    item->setData(0, PathRole, path);
    return item;
}

}  // namespace

BrowserPicker::BrowserPicker(PickerPlaces places, QWidget* owner)
    : QWidget(owner), places_(std::move(places)) {
    setObjectName("BrowserPicker");
    setWindowFrame(this, WindowFrame::Own);
    setWindowTitle("Browse for Web-Browser");
    setFont(windowFont());
    setFixedSize(ClientSize);

    folders_ = new QTreeWidget(this);
    folders_->setObjectName("Dir1");
    folders_->setGeometry(8, 8, 145, 156);
    folders_->setHeaderHidden(true);
    folders_->setRootIsDecorated(false);
    folders_->setItemsExpandable(false);
    // A double click opens a folder through the handler connected below, so it must not also fold
    // the tree.
    folders_->setExpandsOnDoubleClick(false);
    folders_->setIndentation(8);
    // The folders along the path are always open: no branch marks to click.
    folders_->setStyleSheet("QTreeView::branch { image: none; border-image: none; }");
    folders_->installEventFilter(this);

    files_ = new QListWidget(this);
    files_->setObjectName("File1");
    files_->setGeometry(160, 8, 145, 136);
    files_->setSelectionMode(QAbstractItemView::SingleSelection);

    drives_ = new QComboBox(this);
    drives_->setObjectName("Drive1");
    drives_->setGeometry(160, 144, 145, 21);
    const QIcon driveIcon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const PickerDrive& drive : places_.drives) {
        drives_->addItem(driveIcon, QDir::toNativeSeparators(drive.root));
    }
    // Set before driveChosen is connected, so that this does not open the drive's folder; the
    // first folder is opened at the end of the constructor.
    drives_->setCurrentIndex(static_cast<int>(places_.currentDrive));

    QPushButton* cancel = placedButton(this, "&Cancel", "Command2", QRect(8, 176, 145, 25));
    QPushButton* ok = placedButton(this, "&Ok", "Command1", QRect(160, 176, 145, 25));

    // open clears the tree and deletes the clicked item, so the path is handed over as a string of
    // its own and the item must not be used afterwards.
    connect(folders_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { open(item->data(0, PathRole).toString()); });
    connect(files_, &QListWidget::itemDoubleClicked, this, &BrowserPicker::confirm);
    connect(drives_, &QComboBox::currentIndexChanged, this, &BrowserPicker::driveChosen);
    connect(ok, &QPushButton::clicked, this, &BrowserPicker::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);

    open(places_.firstFolder);
}

QString BrowserPicker::openFolder() const {
    return QDir::toNativeSeparators(openFolder_);
}

void BrowserPicker::open(const QString& folder) {
    openFolder_ = QDir::cleanPath(folder);

    folders_->clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem* parent = nullptr;
    for (const QString& path : pathOf(openFolder_)) {
        // A root such as "/" has an empty file name, so the top item shows its whole path instead.
        const QString caption =
            parent == nullptr ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        QTreeWidgetItem* item = folderItem(path, caption, openIcon);
        if (parent == nullptr) {
            folders_->addTopLevelItem(item);
        } else {
            parent->addChild(item);
        }
        parent = item;
    }
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // Here parent is the item of the open folder, the last one on the path, so its subfolders
    // appear beneath it.
    for (const QString& name : subFolders(openFolder_)) {
        parent->addChild(folderItem(QDir(openFolder_).filePath(name), name, closedIcon));
    }
    folders_->expandAll();
    folders_->setCurrentItem(parent);
    folders_->scrollToItem(parent);

    files_->clear();
    files_->addItems(programNames(openFolder_));
}

bool BrowserPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != folders_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool opens =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    QTreeWidgetItem* folder = folders_->currentItem();
    // Enter on the number pad carries KeypadModifier, which is masked out so that it works like
    // Return. With another modifier the key goes on to the tree.
    if (!opens || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || folder == nullptr) {
        return false;
    }
    open(folder->data(0, PathRole).toString());
    return true;
}

// The index is -1 when the box has no current item. A drive opens at its currentFolder, which need
// not be its root.
void BrowserPicker::driveChosen(int index) {
    if (index >= 0 && index < places_.drives.size()) {
        open(places_.drives[index].currentFolder);
    }
}

// A root already ends with a separator and gets no second one. With "/usr/bin" open and "browser"
// selected the result is "/usr/bin/browser"; with nothing selected it is "/usr/bin/", so receivers
// of the signal must expect a bare folder too.
void BrowserPicker::confirm() {
    QString path = openFolder();
    if (!path.endsWith(QDir::separator())) {
        path += QDir::separator();
    }
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    if (!selected.isEmpty()) {
        path += selected.front()->text();
    }
    emit browserChosen(path);
    hide();
}

}  // namespace kolvane
