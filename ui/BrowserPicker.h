// The Web-browser picker: the operator finds the browser's program file on disk through
// a folder list, a file list of programs and a drive list. It is hidden, never
// destroyed, by its buttons, so the next showing finds the folder and the selection as
// they were left.
#pragma once

#include <QWidget>

#include "ui/PickerPlaces.h"

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kolvane {

class BrowserPicker : public QWidget {
    Q_OBJECT

public:
    static const QSize ClientSize;

    // Created hidden, with places.firstFolder open.
    explicit BrowserPicker(PickerPlaces places, QWidget* owner = nullptr);

    // With the system's separators.
    QString openFolder() const;

signals:
    // "&Ok" or a double-click on a file: the open folder, a separator where it ends
    // without one, and the selected file's name, if any.
    void browserChosen(const QString& path);

protected:
    // Enter and Space on a folder open it, as a double click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A folder that cannot be read opens with empty lists.
    void open(const QString& folder);
    void driveChosen(int index);
    void confirm();

    PickerPlaces places_;
    QString openFolder_;
    QTreeWidget* folders_;  // Dir1
    QListWidget* files_;    // File1
    QComboBox* drives_;     // Drive1
};

}  // namespace kolvane
