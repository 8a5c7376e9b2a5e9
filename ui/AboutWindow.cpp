/*
 * Builds, entirely in the constructor, a tool window with two centred yellow-on-purple labels, the
 * title in a large framed font and the version beneath it; both are children of the window and are
 * deleted with it.
 */
#include "ui/AboutWindow.h"

#include <QLabel>

#include "core/base/ProgramVersion.h"
#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QPoint AboutWindow::Place(22, 109);
const QSize AboutWindow::ClientSize(618, 108);

namespace {

QLabel* purpleLabel(QWidget* window, const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    setBackgroundColor(label, DarkPurple);
    setTextColor(label, Yellow);
    return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* owner) : QWidget(owner) {
    setObjectName("AboutWindow");
    setWindowFrame(this, WindowFrame::ToolWithCloseBox);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("About Kolvane /Pro");
    placeClientArea(this, Place, ClientSize);

    // The label ends at x = 8 + 609 = 617 in a client area 618 wide, and at y = 8 + 73 = 81, three
    // pixels above the version.
    QLabel* title = purpleLabel(this, "Title", "About Kolvane", QRect(8, 8, 609, 73));
    title->setFrameStyle(QFrame::Box | QFrame::Plain);
    title->setFont(designFont("Times New Roman", 48, true, true));

    purpleLabel(this, "Version", "Version " + qtText(ProgramVersion), QRect(8, 84, 609, 17));
}

}  // namespace kolvane
