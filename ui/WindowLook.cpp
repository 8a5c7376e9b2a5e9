/*
 * Helpers that the windows share for palettes, fonts, placing and showing. The colour functions
 * change a copy of the widget's palette and set it back, so roles they do not name keep their
 * colours and calls can be combined.
 */
#include "ui/WindowLook.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace kolvane {

void setBackgroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without this a child widget does not fill its own background, and the colour would not show.
    widget->setAutoFillBackground(true);
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Three roles, because labels, buttons and entry fields each take their text colour from a
        // different one.
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::ButtonText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    widget->setPalette(palette);
}

void setCaptionColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
    }
    widget->setPalette(palette);
}

QFont designFont(const QString& family, double points, bool bold, bool italic) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont windowFont() {
    QFont font;
    // Tried in this order until one is installed.
    font.setFamilies({"Liberation Sans", "Arial", "Helvetica"});
    font.setPointSizeF(8);
    return font;
}

QPoint screenOrigin() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().topLeft() : QPoint(0, 0);
}

void placeClientArea(QWidget* window, QPoint offset, QSize clientSize) {
    window->setFixedSize(clientSize);
    // setGeometry() places the area inside the frame. With the primary screen at (1920, 0), an
    // offset of (100, 101) puts it at (2020, 101).
    window->setGeometry(QRect(screenOrigin() + offset, clientSize));
}

void showWindow(QWidget* window) {
    window->show();
    // show() does nothing for a window already visible, so raising and activating bring it
    // forward.
    window->raise();
    window->activateWindow();
}

QPushButton* placedButton(QWidget* window, const QString& caption, const char* name,
                          const QRect& place) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

}  // namespace kolvane
