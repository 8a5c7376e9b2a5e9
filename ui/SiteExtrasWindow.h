// The Site Extras window: what the site offers beyond its pages (totals, new files,
// feeds, search), chosen like the look of the pages for every Start until the program
// ends. Its controls are the only copy of the choices; they are never saved.
#pragma once

#include <QWidget>

#include "core/site/SiteExtras.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace kolvane {

class SiteExtrasWindow : public QWidget {
    Q_OBJECT

public:
    static const QPoint Place;
    static const QSize ClientSize;
    static constexpr int InitialNewFilesDays = 30;

    // Created hidden, with nothing chosen.
    explicit SiteExtrasWindow(QWidget* owner = nullptr);

    // The choices as the controls hold them now.
    SiteExtras extras() const;

private:
    QCheckBox* totals_;
    QCheckBox* newFiles_;
    QSpinBox* newFilesDays_;
    QCheckBox* feed_;
    QCheckBox* search_;
    QPushButton* close_;
};

}  // namespace kolvane
