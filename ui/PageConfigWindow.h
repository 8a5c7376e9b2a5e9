// The Page Configuration window: the look of the pages, chosen just before a run, and
// the button that starts it. Its controls are the only copy of the page options; they
// live as long as the program and are never saved.
#pragma once

#include <QWidget>
#include <array>

#include "core/site/PageOptions.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kolvane {

class PageConfigWindow : public QWidget {
    Q_OBJECT

public:
    static const QPoint Place;
    static const QSize ClientSize;

    // Created hidden, with the window's initial choices.
    explicit PageConfigWindow(QWidget* owner = nullptr);

    // The choices as the controls hold them now.
    PageOptions options() const;

signals:
    // "&Start" was pressed; whoever runs the pages hides the window.
    void startRequested();

private:
    void buildLogoFrame();
    void buildBackgroundChoice();
    void buildColorFrame();
    void buildCheckBoxes();
    void setKeyboardOrder();
    void groupOptionButtons();
    void connectHandlers();
    // The window's load step, once at its creation.
    void load();

    void backgroundColorClicked();
    void backgroundPictureClicked();
    void logoOnClicked();
    void logoOffClicked();

    QRadioButton* backgroundColor_;    // Option1
    QRadioButton* backgroundPicture_;  // Option2
    QLineEdit* picturePath_;           // Text1
    QGroupBox* colorFrame_;            // Frame1
    std::array<QRadioButton*, 9> colors_{};
    QRadioButton* logoOn_;   // Option19
    QRadioButton* logoOff_;  // Option20
    QLineEdit* logoPath_;    // Text2
    QCheckBox* emailLink_;
    QCheckBox* createIndex_;
    QCheckBox* separateArchives_;
    QPushButton* start_;
    QPushButton* cancel_;
};

}  // namespace kolvane
