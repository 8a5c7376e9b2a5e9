// The desktop program kolvane. Its settings files and help page lie in the folder of
// the executable.
#include <QApplication>
#include <QFile>

#include "app/MainWindow.h"
#include "ui/QtOperatorInterface.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Kolvane");
    // Only Quit and the main window's close box end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::filesystem::path appFolder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    kolvane::MainWindow window(appFolder, [](const kolvane::RunWindows& windows) {
        return std::make_unique<kolvane::QtOperatorInterface>(windows);
    });
    QObject::connect(&window, &kolvane::MainWindow::quitRequested, &application,
                     [] { QCoreApplication::exit(0); });
    window.show();
    return QApplication::exec();
}
