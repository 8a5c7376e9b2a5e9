// The frames the window manager gives the program's fixed-size windows, named once so
// that each window says only which kind it is. A window without a close box is left
// only through its own buttons: a close asked for by the window manager (a key, its
// menu) is ignored, while the program's own hide and close still work.
#pragma once

class QWidget;

namespace kolvane {

enum class WindowFrame {
    // A tool window of its owner's window: kept above it, no task-bar entry of its
    // own, no minimise, maximise or close box. Minimising the main window takes it
    // along, and restoring the main window brings it back.
    Tool,
    // A tool window whose close box closes it.
    ToolWithCloseBox,
    // A tool window without title bar and border that nothing closes.
    BareTool,
    // A window with its own task-bar entry, without minimise, maximise or close box.
    Own,
};

// Gives `window`, which has its owner as parent, its frame. Call it once, before the
// window is first shown.
void setWindowFrame(QWidget* window, WindowFrame frame);

}  // namespace kolvane
