/*
 * Translates a frame kind into Qt window flags and, for kinds without a close box, adds an event
 * filter that swallows close events before the window handles them.
 */
#include "ui/WindowFrame.h"

#include <QCloseEvent>
#include <QWidget>

namespace kolvane {
namespace {

// Turns down the closes that the frame does not offer.
class CloseRefusal : public QObject {
public:
    CloseRefusal(QWidget* window, bool onlyFromWindowManager)
        : QObject(window), onlyFromWindowManager_(onlyFromWindowManager) {}

protected:
    // A spontaneous close comes from the window system and is refused in both modes; one from the
    // program's own close() is refused only when onlyFromWindowManager_ is false. hide() sends no
    // close event and so passes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && watched == parent() &&
            (event->spontaneous() || !onlyFromWindowManager_)) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    bool onlyFromWindowManager_;
};

Qt::WindowFlags flagsOf(WindowFrame frame) {
    // CustomizeWindowHint: only the buttons named here; no minimise or maximise button.
    const Qt::WindowFlags titleBar = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (frame) {
        case WindowFrame::Tool:
            return Qt::Tool | titleBar;
        case WindowFrame::ToolWithCloseBox:
            return Qt::Tool | titleBar | Qt::WindowCloseButtonHint;
        case WindowFrame::BareTool:
            return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        case WindowFrame::Own:
            break;
    }
    return Qt::Window | titleBar;
}

}  // namespace

void setWindowFrame(QWidget* window, WindowFrame frame) {
    window->setWindowFlags(flagsOf(frame));
    if (frame != WindowFrame::ToolWithCloseBox) {
        // The filter is a child of the window, which deletes it. BareTool passes false, so even
        // close() leaves it open.
        window->installEventFilter(new CloseRefusal(window, frame != WindowFrame::BareTool));
    }
}

}  // namespace kolvane
