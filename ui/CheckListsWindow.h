// The Check Lists window: what the check of every area's list finds, one finding a
// line as kolvane-gen --check prints them, then a summary line per area.
#pragma once

#include <QWidget>
#include <filesystem>

class QPlainTextEdit;

namespace kolvane {

class CheckListsWindow : public QWidget {
    Q_OBJECT

public:
    static const QPoint Place;
    static const QSize ClientSize;

    // Created hidden.
    explicit CheckListsWindow(std::filesystem::path appFolder, QWidget* owner = nullptr);

    // Checks the lists as gacfg.dat and lists.ini are now and shows what it finds; holds
    // the caller until the check is done.
    void checkAndShow();
    QString findingsText() const;

private:
    void check();

    std::filesystem::path appFolder_;
    QPlainTextEdit* findings_;
};

}  // namespace kolvane
