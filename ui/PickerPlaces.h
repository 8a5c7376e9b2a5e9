// Where the Web-browser picker looks: the drives the system offers, the folder each
// opens when it is chosen, and the folder the picker opens first.
#pragma once

#include <QList>
#include <QString>

namespace kolvane {

struct PickerDrive {
    QString root;
    // The folder the system keeps as current on this drive; its root where it keeps none.
    QString currentFolder;
};

struct PickerPlaces {
    QList<PickerDrive> drives;
    // The drive the system reports as current.
    qsizetype currentDrive = 0;
    QString firstFolder;

    // On Windows the drives; elsewhere the root folder and the mounted volumes. The
    // picker first opens the root folder of the system.
    static PickerPlaces ofSystem();
};

}  // namespace kolvane
