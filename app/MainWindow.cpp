/*
 * Lays out a small window of fixed outer size and sends its menu entries and toolbar buttons to
 * the same show methods. The constructor fixes the order of creation: first the operator
 * interface, then the windows that use it, and last runWindows_, through which the interface
 * reaches those windows. A start request from pageConfig_ leads to startRun(), which gathers its
 * input from the windows and runs on the calling thread. Quitting only emits quitRequested();
 * ending the program is left to whoever is connected.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "core/base/ProgramVersion.h"
#include "core/base/SystemDecimalMark.h"
#include "core/run/BrowserStart.h"
#include "core/run/GenerationRun.h"
#include "core/settings/ProgramSettings.h"
#include "ui/AboutWindow.h"
#include "ui/AccessKeys.h"
#include "ui/AreaConfigWindow.h"
#include "ui/CheckListsWindow.h"
#include "ui/CreditsPanel.h"
#include "ui/PageConfigWindow.h"
#include "ui/ProgramConfigWindow.h"
#include "ui/SiteExtrasWindow.h"
#include "ui/WindowLook.h"

namespace kolvane {

// Width and height with the window frame included; keepOuterSize() takes the frame off to get the
// client size.
const QSize MainWindow::OuterSize(379, 87);

namespace {

inline constexpr const char* HelpPageFileName = "help.htm";

struct ToolbarButton {
    const char* caption;
    const char* key;
    const char* description;
    const char* toolTip;
};

// A row whose caption is null becomes a separator. The captions are also what runToolbarCommand()
// compares, so a caption changed here must be changed there too, or its button does nothing.
const ToolbarButton ToolbarButtons[] = {
    {"Program", "program", "Program settings", "Opens the Program Settings Window"},
    {"Area", "area", "Area Configuration", "Opens the Area manager window"},
    {"Start", "page", "Final window", "Opens the final window before creating Pages"},
    {nullptr, nullptr, nullptr, nullptr},
    {"Quit", "quit", "Close Program", "Stops the Program"},
    {"Help", "Help", "Opens the Help File", "Shows the Help file"},
    {"About", "about", "About", "About"},
};

}  // namespace

// appFolder_ is declared before programFolder_ and so is already set when an empty `programFolder`
// falls back on it.
MainWindow::MainWindow(std::filesystem::path appFolder, const InterfaceFactory& makeInterface,
                       std::filesystem::path programFolder)
    : appFolder_(std::move(appFolder)),
      programFolder_(programFolder.empty() ? appFolder_ : std::move(programFolder)) {
    setObjectName("MainWindow");
    // Held before any window is made, so the hold is in place when AreaConfigWindow loads the area
    // base.
    appFolderHold_.hold(appFolder_);
    ignoreUnknownAccessKeys(*QCoreApplication::instance());
    setContextMenuPolicy(Qt::PreventContextMenu);
    buildMenuBar();
    buildToolbar();
    auto* clientArea = new QWidget(this);
    clientArea->setObjectName("ClientArea");
    setBackgroundColor(clientArea, MiddleGrey);
    setCentralWidget(clientArea);
    // A first size only: the frame is not known yet, so the window would come out too large by the
    // frame until keepOuterSize() corrects it.
    setFixedSize(OuterSize);
    move(screenOrigin());

    // The operator before the windows, which may ask it from their start; it finds the
    // windows in runWindows_, filled in once they all exist.
    operator_ = makeInterface(runWindows_);

    creditsPanel_ = new CreditsPanel(this);
    creditsPanel_->showOnScreen();

    programConfig_ =
        new ProgramConfigWindow(appFolder_ / ProgramSettingsFileName, *operator_, this);
    // Between the other two: its creation loads the area base.
    areaConfig_ = new AreaConfigWindow(appFolder_, *operator_, this);

    pageConfig_ = new PageConfigWindow(this);
    connect(pageConfig_, &PageConfigWindow::startRequested, this, &MainWindow::startRun);
    siteExtras_ = new SiteExtrasWindow(this);

    // Assigned into the existing member, since the interface was given a reference to this very
    // object. Until this line the interface finds no windows in it.
    runWindows_ = RunWindows{pageConfig_, creditsPanel_, programConfig_, areaConfig_};

    setWindowTitle("Version " + qtText(ProgramVersion));
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenuBar() {
    QMenuBar* bar = menuBar();
    // Keeps the menu bar inside the window on platforms that would otherwise move it to a bar
    // shared by the whole desktop.
    bar->setNativeMenuBar(false);

    QMenu* configuration = bar->addMenu("&Configuration");
    connect(configuration->addAction("&Program Settings"), &QAction::triggered, this,
            &MainWindow::showProgramConfiguration);
    connect(configuration->addAction("&Areabase"), &QAction::triggered, this,
            &MainWindow::showAreaConfiguration);
    connect(configuration->addAction("Site &Extras"), &QAction::triggered, this,
            &MainWindow::showSiteExtras);
    connect(configuration->addAction("Check &Lists"), &QAction::triggered, this,
            &MainWindow::showCheckLists);

    // An entry connected to nothing, here and twice below: it sets the commands apart, and
    // choosing it has no effect.
    bar->addAction(QString());
    connect(bar->addAction("&Start"), &QAction::triggered, this,
            &MainWindow::showPageConfiguration);
    bar->addAction(QString());
    connect(bar->addAction("&Quit"), &QAction::triggered, this, &MainWindow::quitRequested);
    bar->addAction(QString());

    QMenu* help = bar->addMenu("&Help");
    connect(help->addAction("&Open Help Contents"), &QAction::triggered, this,
            &MainWindow::showHelp);
    connect(help->addAction("&About"), &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::buildToolbar() {
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName("Toolbar1");
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Takes the toolbar's show/hide entry out of the main window's popup menu, so that the toolbar
    // can't be switched off there.
    toolbar->toggleViewAction()->setVisible(false);
    for (const ToolbarButton& button : ToolbarButtons) {
        if (button.caption == nullptr) {
            toolbar->addSeparator();
            continue;
        }
        QAction* action = toolbar->addAction(button.caption);
        action->setObjectName(button.key);
        action->setWhatsThis(button.description);
        action->setToolTip(button.toolTip);
    }
    // One connection serves all the buttons; the action's text is the caption from ToolbarButtons.
    connect(toolbar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { runToolbarCommand(action->text()); });
    addToolBar(Qt::TopToolBarArea, toolbar);
    // After joining the tool bar area, which sets the tool bar's size constraints.
    toolbar->setFixedHeight(ToolbarHeight);
}

// The match is exact and case-sensitive, and a caption not listed here is ignored.
void MainWindow::runToolbarCommand(const QString& caption) {
    if (caption == "Program") {
        showProgramConfiguration();
    } else if (caption == "Area") {
        showAreaConfiguration();
    } else if (caption == "Start") {
        showPageConfiguration();
    } else if (caption == "Quit") {
        emit quitRequested();
    } else if (caption == "Help") {
        showHelp();
    } else if (caption == "About") {
        showAbout();
    }
}

void MainWindow::showProgramConfiguration() {
    showWindow(programConfig_);
}

void MainWindow::showAreaConfiguration() {
    showWindow(areaConfig_);
}

// The check holds this thread until every list is read, as a run does.
void MainWindow::showCheckLists() {
    if (checkLists_ == nullptr) {
        checkLists_ = new CheckListsWindow(appFolder_, this);
    }
    checkLists_->checkAndShow();
}

void MainWindow::showPageConfiguration() {
    showWindow(pageConfig_);
}

void MainWindow::showSiteExtras() {
    showWindow(siteExtras_);
}

void MainWindow::showHelp() {
    // With a program folder of /opt/k this gives /opt/k/help.htm. The browser path is asked of
    // programConfig_ at each call rather than kept here.
    const std::string helpPage = (programFolder_ / HelpPageFileName).string();
    openInBrowser(*operator_, programConfig_->settings().browserPath, helpPage);
}

void MainWindow::showAbout() {
    // about_ is a QPointer, which turns null when its window is deleted, so the next call makes a
    // new window instead of using a dangling pointer.
    if (about_ == nullptr) {
        about_ = new AboutWindow(this);
    }
    showWindow(about_);
}

// The run holds this thread until its last message has been answered.
void MainWindow::startRun() {
    // Filled anew for each run, so the decimal mark and the extras are those at the moment of
    // starting.
    RunSetup setup;
    setup.appFolder = appFolder_;
    setup.decimalMark = systemDecimalMark();
    setup.extras = siteExtras_->extras();
    GenerationRun run(*operator_, setup);
    run.run(pageConfig_->options(), programConfig_->settings());
}

// The outer size counts the frame, which is known only once the window manager has
// framed the window.
void MainWindow::keepOuterSize() {
    // A frame that adds 4 to the width and 30 to the height leaves a client area of 375 by 57 out
    // of 379 by 87.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client = OuterSize - frame;
    // setFixedSize() causes another Resize event, which leads back here; the comparison ends that
    // loop once the size fits.
    if (client != size()) {
        setFixedSize(client);
    }
}

// The base class handles the event first. The size is then checked on the events after which the
// frame may have become known or changed.
bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            keepOuterSize();
            break;
        default:
            break;
    }
    return handled;
}

// The close box takes the same way out as Quit. The signal is needed because main() turns off
// quitting when the last window closes.
void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit quitRequested();
}

}  // namespace kolvane
