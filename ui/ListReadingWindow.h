// The List Reading window: how one area's list is read, or how all lists are, as the
// keys of lists.ini. Saving edits only the keys of the section shown, in the file as
// it is on disk then, and keeps its comments and other sections.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/run/OperatorInterface.h"
#include "core/settings/ReadingOptions.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kolvane {

class ListReadingWindow : public QWidget {
    Q_OBJECT

public:
    // The folder the operator picks, starting at `start`; empty when cancelled.
    using PickFolder = std::function<QString(QWidget* parent, const QString& start)>;

    static const QPoint Place;
    static const QSize ClientSize;

    // Created hidden. Boxes go to `operatorInterface`, saves through `fileSystem`; both
    // must outlive the window. Without `pick` the system's folder dialog picks.
    ListReadingWindow(std::filesystem::path appFolder, OperatorInterface& operatorInterface,
                      QWidget* owner = nullptr, PickFolder pick = {},
                      FileSystem& fileSystem = FileSystem::system());

    // Shows the reading of the list stored as `listPath` in gacfg.dat (the section the
    // run reads for it, whatever its spelling), or of all lists without one, as
    // lists.ini holds it now.
    void showFor(const std::optional<std::string>& listPath);

    const std::filesystem::path& readingsFile() const { return readingsFile_; }
    // The section shown: a list path, or "*" for all lists.
    std::string section() const;

private:
    std::string sectionOf(const std::string& listPath) const;
    void showSection();
    void browse();
    // A failure is shown; the fields stay as they are.
    void save();

    std::filesystem::path appFolder_;
    std::filesystem::path readingsFile_;
    OperatorInterface& operator_;
    PickFolder pick_;
    FileSystem* fileSystem_;
    QComboBox* sections_;
    struct Choice {
        const ReadingOption* option;
        QComboBox* box;
    };
    std::vector<Choice> choices_;  // in the order of their rows
    QLineEdit* filesFolder_;
};

}  // namespace kolvane
