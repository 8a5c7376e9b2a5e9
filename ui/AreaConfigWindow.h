// The Area Configuration window (Form3): lists the areas of the area base, shows one,
// adds one by four prompts and removes one by its number. The item lists of Combo1 to
// Combo5 are the program's only working copy of the area base; the window rewrites
// gacfg.dat whole after every add, every removal and every close.
#pragma once

#include <QWidget>
#include <filesystem>
#include <string>

#include "core/run/OperatorInterface.h"
#include "core/settings/AreaBase.h"

class QComboBox;
class QRadioButton;

namespace kolvane {

class ListReadingWindow;

class AreaConfigWindow : public QWidget {
    Q_OBJECT

public:
    static const QPoint Place;
    static const QSize ClientSize;

    // Created hidden; loads the working copy from gacfg.dat in `appFolder`, once. Its
    // boxes and prompts go to `operatorInterface`, saves through `fileSystem`; both
    // must outlive the window.
    AreaConfigWindow(const std::filesystem::path& appFolder, OperatorInterface& operatorInterface,
                     QWidget* owner = nullptr, FileSystem& fileSystem = FileSystem::system());

    const std::filesystem::path& areaBaseFile() const { return areaBaseFile_; }
    // The working copy as the five lists hold it.
    AreaBase workingCopy() const;
    // The reading of the selected area's list, shown by "List Reading...".
    ListReadingWindow* readingWindow() const { return readingWindow_; }

private:
    void showArea(int index);
    void addArea();
    void removeArea();
    void saveAndClose();
    void showReading();

    // Appends the areas of gacfg.dat as it is on disk.
    void fillFromFile();
    void emptyLists();
    // Appends to all five lists; what the window shows stays as it was.
    void append(const AreaRecord& record, const std::string& displayText);
    // A failure is shown; the working copy stays as it is.
    void save();

    std::filesystem::path areaBaseFile_;
    FileSystem* fileSystem_;
    OperatorInterface& operator_;
    QComboBox* areas_;         // Combo1: the display texts
    QComboBox* listPaths_;     // Combo2
    QComboBox* virtualPaths_;  // Combo3
    QComboBox* pageFiles_;     // Combo4
    QComboBox* formats_;       // Combo5
    QRadioButton* normal_;     // Option1
    QRadioButton* extended_;   // Option2
    QRadioButton* filesLst_;   // Option3
    ListReadingWindow* readingWindow_;
};

}  // namespace kolvane
