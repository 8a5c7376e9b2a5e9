// Starts the desktop program in APP_FOLDER and opens one of its windows the way the
// operator does, so that a picture of the screen shows that window under a real window
// manager. Not part of the program; only for looking at the windows.
//   kolvane_window_showcase APP_FOLDER [WINDOW]
// WINDOW: program, area, page, about, picker, add-prompt, remove-prompt, lose-question,
// page-picture (the Page Configuration window with "Back ground Picture" chosen),
// extras (the Site Extras window beside the Page Configuration window).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <map>

#include "app/MainWindow.h"
#include "ui/QtOperatorInterface.h"

namespace {

using kolvane::MainWindow;

void click(MainWindow& main, const char* window, const char* button) {
    auto* owner = main.findChild<QWidget*>(window, Qt::FindDirectChildrenOnly);
    auto* control = owner != nullptr ? owner->findChild<QAbstractButton*>(button) : nullptr;
    if (control == nullptr) {
        std::fprintf(stderr, "no %s in %s\n", button, window);
        return;
    }
    control->click();
}

// An entry of the main window's menus by its caption.
void choose(MainWindow& main, const QString& entry) {
    for (QAction* action : main.findChildren<QAction*>()) {
        if (action->text() == entry) {
            action->trigger();
            return;
        }
    }
    std::fprintf(stderr, "no menu entry %s\n", qPrintable(entry));
}

// Each window as the operator opens it: the toolbar, then the window's own buttons.
const std::map<QString, void (*)(MainWindow&)> Openings = {
    {"program", [](MainWindow& main) { main.runToolbarCommand("Program"); }},
    {"area", [](MainWindow& main) { main.runToolbarCommand("Area"); }},
    {"page", [](MainWindow& main) { main.runToolbarCommand("Start"); }},
    {"page-picture",
     [](MainWindow& main) {
         main.runToolbarCommand("Start");
         click(main, "Form4", "Option2");
     }},
    {"extras",
     [](MainWindow& main) {
         main.runToolbarCommand("Start");
         main.findChild<QMenuBar*>()->actions().front()->menu()->actions().at(2)->trigger();
     }},
    {"about", [](MainWindow& main) { main.runToolbarCommand("About"); }},
    {"picker",
     [](MainWindow& main) {
         main.runToolbarCommand("Program");
         click(main, "ProgramConfigWindow", "Command3");
     }},
    {"add-prompt",
     [](MainWindow& main) {
         main.runToolbarCommand("Area");
         click(main, "Form3", "Command1");
     }},
    {"remove-prompt",
     [](MainWindow& main) {
         main.runToolbarCommand("Area");
         click(main, "Form3", "Command2");
     }},
    {"site-extras", [](MainWindow& main) { choose(main, "Site &Extras"); }},
    {"check-lists", [](MainWindow& main) { choose(main, "Check &Lists"); }},
    {"list-reading",
     [](MainWindow& main) {
         main.runToolbarCommand("Area");
         click(main, "Form3", "ReadingButton");
     }},
    {"lose-question",
     [](MainWindow& main) {
         main.runToolbarCommand("Program");
         click(main, "ProgramConfigWindow", "Command1");
     }},
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Kolvane");
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s APP_FOLDER [WINDOW]\n", argv[0]);
        return 2;
    }
    const QString which = argc > 2 ? argv[2] : "";
    const auto opening = Openings.find(which);
    if (!which.isEmpty() && opening == Openings.end()) {
        std::fprintf(stderr, "unknown window %s\n", argv[2]);
        return 2;
    }

    MainWindow window(std::filesystem::path(argv[1]), [](const kolvane::RunWindows& windows) {
        return std::make_unique<kolvane::QtOperatorInterface>(windows);
    });
    QObject::connect(&window, &MainWindow::quitRequested, &application,
                     [] { QCoreApplication::exit(0); });
    window.show();
    if (opening != Openings.end()) {
        // Once the window manager has framed the main window; a prompt holds the loop.
        QTimer::singleShot(500, &window, [&window, opening] { opening->second(window); });
    }
    if (argc > 3 && QString(argv[3]) == "minimise") {
        QTimer::singleShot(1500, &window, [] {
            if (QWidget* active = QApplication::activeWindow()) {
                std::fprintf(stderr, "minimising %s\n", qPrintable(active->objectName()));
                active->showMinimized();
            }
        });
        QTimer::singleShot(3000, &window, [&window] {
            std::fprintf(stderr, "restoring the main window\n");
            window.showNormal();
            window.activateWindow();
        });
    }
    return QApplication::exec();
}
