// The small panel without a title bar that names the program's makers and where newer
// versions are found. It is shown at start-up and stays on screen until the program
// ends; showing it again only brings it to the front.
#pragma once

#include <QWidget>

namespace kolvane {

class CreditsPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int TopOffset = 60;
    static const QSize ClientSize;

    explicit CreditsPanel(QWidget* owner = nullptr);

    // Centred across the screen, TopOffset below its top edge.
    void showOnScreen();
    // Shows the panel where it is and brings it to the front.
    void bringForward();
};

}  // namespace kolvane
