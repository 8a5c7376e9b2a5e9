// The whole program for a test: the main window and all its windows, started in a
// test's own app folder, with the scripted dialog interface.
#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>

#include "app/MainWindow.h"
#include "tests/ui/ScriptedInterface.h"

namespace kolvane {

class TestProgram {
public:
    explicit TestProgram(const std::filesystem::path& appFolder);

    MainWindow& main() { return *main_; }
    ScriptedInterface& ui() { return *ui_; }

    // A top-level window of the program by its object name; null when there is none.
    QWidget* window(const char* name);
    // A control of one window by its object name; fails the test when missing.
    template <typename Control = QWidget>
    Control* control(const char* windowName, const char* name) {
        QWidget* owner = window(windowName);
        Control* found = owner != nullptr ? owner->findChild<Control*>(name) : nullptr;
        if (found == nullptr) {
            qFatal("no control %s in %s", name, windowName);
        }
        return found;
    }

    // Clicks a toolbar button by its caption.
    void clickToolbar(const QString& caption);
    // Triggers a menu entry: the top-level entry by its access key, then the entry
    // in its menu by its own, as the operator does on the keyboard.
    void chooseMenu(Qt::Key topLevelKey, Qt::Key entryKey = Qt::Key_unknown);

private:
    ScriptedInterface* ui_ = nullptr;
    std::unique_ptr<MainWindow> main_;
};

}  // namespace kolvane
