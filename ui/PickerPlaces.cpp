/*
 * Builds the picker's drive entries, each opening at its own root, then marks the one that holds
 * the process's current folder. driveRoots() supplies the roots, holds() tests them, and
 * ofSystem() gives the matching entry the current folder.
 */
#include "ui/PickerPlaces.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace kolvane {
namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

QStringList driveRoots() {
    QStringList roots;
#ifdef Q_OS_WIN
    for (const QFileInfo& drive : QDir::drives()) {
        roots.append(drive.absoluteFilePath());
    }
#else
    roots.append(QDir::rootPath());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath(), PathCase)) {
            roots.append(volume.rootPath());
        }
    }
    std::sort(roots.begin() + 1, roots.end());
#endif
    return roots;
}

bool holds(const QString& root, const QString& folder) {
    if (folder.compare(root, PathCase) == 0) {
        return true;
    }
    // The closing slash keeps "/home" from holding "/home2"; the root "/" already ends in one.
    const QString prefix = root.endsWith('/') ? root : root + '/';
    return folder.startsWith(prefix, PathCase);
}

}  // namespace

PickerPlaces PickerPlaces::ofSystem() {
    PickerPlaces places;
    places.firstFolder = QDir::rootPath();
    const QString current = QDir::currentPath();
    // For the folder "/home/ann", "/" (size 1) and "/home" (size 5) both match and "/home" wins.
    // If -1 remains, no root matched and currentDrive stays 0.
    qsizetype longestRoot = -1;
    for (const QString& root : driveRoots()) {
        PickerDrive drive{root, root};
        // The deepest mount that holds the current folder is the drive it lies on.
        if (holds(root, current) && root.size() > longestRoot) {
            longestRoot = root.size();
            // Taken before the append below, so it is the index this drive is about to get.
            places.currentDrive = places.drives.size();
        }
        places.drives.append(drive);
    }
    if (longestRoot >= 0) {
        places.drives[places.currentDrive].currentFolder = current;
    }
    return places;
}

}  // namespace kolvane
