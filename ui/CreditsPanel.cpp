/*
 * Builds a fixed dark blue panel from two boxed labels and places it on the primary screen. The
 * constructor only builds; showOnScreen() computes the position and then hands over to
 * bringForward(), which can also be called alone to raise the panel without moving it.
 */
#include "ui/CreditsPanel.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "core/base/ProgramVersion.h"
#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QSize CreditsPanel::ClientSize(296, 149);

namespace {

QLabel* creditLabel(QWidget* panel, const QString& text, double points, const QRect& place) {
    auto* label = new QLabel(text, panel);
    label->setGeometry(place);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(designFont("Times New Roman", points, true, true));
    setBackgroundColor(label, DarkBlue);
    setTextColor(label, Yellow);
    return label;
}

}  // namespace

// The two labels fill the panel without a gap: 93 + 56 = 149, the height of ClientSize, so a
// change to one height must be matched in the others.
CreditsPanel::CreditsPanel(QWidget* owner) : QWidget(owner) {
    setObjectName("CreditsPanel");
    setWindowFrame(this, WindowFrame::BareTool);
    setWindowTitle(qtText(ApplicationTitle));
    setFixedSize(ClientSize);
    setBackgroundColor(this, DarkBlue);
    QLabel* credit = creditLabel(
        this,
        "Kolvane /Pro " + qtText(ProgramVersion) + "\nWeb pages from the file lists of your board",
        11.25, QRect(0, 0, 296, 93));
    credit->setObjectName("Label1");
    QLabel* newVersions = creditLabel(this,
                                      "Newer versions of Kolvane /Pro are announced in the "
                                      "Kolvane file area of your support board",
                                      9.75, QRect(0, 93, 296, 56));
    newVersions->setObjectName("Label2");
}

void CreditsPanel::showOnScreen() {
    // Without a screen, a 1024 by 768 area is assumed: left is then (1024 - 296) / 2 = 364 and top
    // is 60.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(
        QRect(QPoint(area.left() + (area.width() - ClientSize.width()) / 2, area.top() + TopOffset),
              ClientSize));
    bringForward();
}

void CreditsPanel::bringForward() {
    show();
    raise();
}

}  // namespace kolvane
