// The desktop program kolvane. Its settings files lie in the app folder: the folder of
// the executable, or the one --app-folder names; its help page beside the executable.
#include <QApplication>
#include <QFile>
#include <iostream>

#include "app/MainWindow.h"
#include "app/StartArguments.h"
#include "core/base/LocalZone.h"
#include "ui/QtOperatorInterface.h"

int main(int argc, char* argv[]) {
    kolvane::keepLocalZone();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Kolvane");
    // Only Quit and the main window's close box end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt has taken its own options out of the arguments by now.
    std::vector<std::string> words;
    for (const QString& word : QCoreApplication::arguments().mid(1)) {
        words.push_back(QFile::encodeName(word).toStdString());
    }
    const std::filesystem::path programFolder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    const kolvane::StartArguments arguments = kolvane::parseStartArguments(words, programFolder);
    if (!arguments.ok()) {
        std::cerr << "kolvane: " << arguments.error << '\n' << kolvane::DesktopUsage;
        return 2;
    }

    kolvane::MainWindow window(
        arguments.appFolder,
        [](const kolvane::RunWindows& windows) {
            return std::make_unique<kolvane::QtOperatorInterface>(windows);
        },
        programFolder);
    QObject::connect(&window, &kolvane::MainWindow::quitRequested, &application,
                     [] { QCoreApplication::exit(0); });
    window.show();
    return QApplication::exec();
}
