/*
 * Starts the real main window with the scripted interface in place of the usual one, then drives
 * it with simulated clicks and keys. The constructor returns once the window is exposed, and a
 * toolbar or menu step that cannot be done ends the process.
 */
#include "tests/ui/TestProgram.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace kolvane {

TestProgram::TestProgram(const std::filesystem::path& appFolder) {
    main_ = std::make_unique<MainWindow>(appFolder, [this](const RunWindows& windows) {
        auto scripted = std::make_unique<ScriptedInterface>(windows);
        // Noted before ownership passes on; ui() is valid only while the new owner keeps the
        // object.
        ui_ = scripted.get();
        return scripted;
    });
    main_->show();
    if (!QTest::qWaitForWindowExposed(main_.get())) {
        qFatal("the main window was not shown");
    }
}

QWidget* TestProgram::window(const char* name) {
    if (main_->objectName() == name) {
        return main_.get();
    }
    // Direct children only, so a control nested in a window is not taken for one.
    return main_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

void TestProgram::clickToolbar(const QString& caption) {
    auto* toolbar = control<QToolBar>("MainWindow", "Toolbar1");
    for (QAction* action : toolbar->actions()) {
        if (action->text() == caption) {
            QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
            return;
        }
    }
    qFatal("no toolbar button %s", qPrintable(caption));
}

void TestProgram::chooseMenu(Qt::Key topLevelKey, Qt::Key entryKey) {
    main_->activateWindow();
    if (!QTest::qWaitForWindowActive(main_.get())) {
        qFatal("the main window did not become active");
    }
    QTest::keyClick(main_.get(), topLevelKey, Qt::AltModifier);
    // For top-level entries that open no menu.
    if (entryKey == Qt::Key_unknown) {
        return;
    }
    QWidget* menu = QApplication::activePopupWidget();
    if (menu == nullptr) {
        qFatal("no menu opened");
    }
    QTest::keyClick(menu, entryKey);
}

}  // namespace kolvane
