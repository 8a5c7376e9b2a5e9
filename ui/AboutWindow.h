// The window that names the program and its version. It lives from its opening to
// its closing: closing destroys it, and the next opening creates it anew.
#pragma once

#include <QWidget>

namespace kolvane {

class AboutWindow : public QWidget {
    Q_OBJECT

public:
    static const QPoint Place;
    static const QSize ClientSize;

    // Created hidden, owned by `owner` until it is closed.
    explicit AboutWindow(QWidget* owner);
};

}  // namespace kolvane
