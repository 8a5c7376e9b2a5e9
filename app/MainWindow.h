// The main window: a strip at the top of the screen with the menu bar and the toolbar,
// whose commands open the other windows, open the help page and end the program. It
// creates and owns every other window of the program and starts the runs.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/base/FolderHold.h"
#include "core/run/OperatorInterface.h"
#include "ui/QtOperatorInterface.h"

namespace kolvane {

class AboutWindow;
class AreaConfigWindow;
class CheckListsWindow;
class CreditsPanel;
class PageConfigWindow;
class ProgramConfigWindow;
class SiteExtrasWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Makes what the runs, the windows and the Help command ask the operator through;
    // the windows are filled in after it is made.
    using InterfaceFactory =
        std::function<std::unique_ptr<OperatorInterface>(const RunWindows& windows)>;

    static const QSize OuterSize;
    static constexpr int ToolbarHeight = 42;

    // Start-up: shows the credits panel, reads pcfg.dat in `appFolder` and creates the
    // configuration windows hidden. The caller shows the main window. The help page lies
    // in `programFolder`; none: in the app folder.
    MainWindow(std::filesystem::path appFolder, const InterfaceFactory& makeInterface,
               std::filesystem::path programFolder = {});
    ~MainWindow() override;

    // A toolbar click, told apart by the button's caption alone.
    void runToolbarCommand(const QString& caption);

signals:
    // Quit or the close box: the program is to end at once, saving nothing.
    void quitRequested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenuBar();
    void buildToolbar();
    void keepOuterSize();

    void showProgramConfiguration();
    void showAreaConfiguration();
    void showPageConfiguration();
    void showSiteExtras();
    void showCheckLists();
    void showHelp();
    void showAbout();
    void startRun();

    std::filesystem::path appFolder_;
    // The windows keep the area base in memory and write it back: no area command may
    // change gacfg.dat while the program runs.
    FolderHold appFolderHold_;
    std::filesystem::path programFolder_;
    CreditsPanel* creditsPanel_ = nullptr;
    ProgramConfigWindow* programConfig_ = nullptr;
    AreaConfigWindow* areaConfig_ = nullptr;
    PageConfigWindow* pageConfig_ = nullptr;
    SiteExtrasWindow* siteExtras_ = nullptr;
    QPointer<AboutWindow> about_;
    CheckListsWindow* checkLists_ = nullptr;  // made on its first opening
    // Before the interface, which holds on to it.
    RunWindows runWindows_;
    std::unique_ptr<OperatorInterface> operator_;
};

}  // namespace kolvane
