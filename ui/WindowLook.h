// Colours, fonts, texts and places of the windows. Places and sizes are Qt's logical
// pixels, which stand for pixels at 96 dots per inch.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <string_view>

class QPushButton;
class QRect;
class QWidget;

namespace kolvane {

inline const QColor DarkBlue(0, 0, 192);
inline const QColor DarkPurple(64, 0, 64);
inline const QColor Yellow(255, 255, 0);
inline const QColor MiddleGrey(128, 128, 128);
inline const QColor LightGrey(192, 192, 192);

// The system's texts are UTF-8.
inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void setBackgroundColor(QWidget* widget, const QColor& color);
// In every colour group, so that a disabled control keeps its colour.
void setTextColor(QWidget* widget, const QColor& color);
// The caption of an option or check box alone, while it is enabled: its mark keeps the
// style's colours, so that it shows on any caption colour, and disabled it looks
// disabled like every other control.
void setCaptionColor(QWidget* widget, const QColor& color);
QFont designFont(const QString& family, double points, bool bold, bool italic);
// The font of the configuration windows, whose controls are sized for an 8-point sans
// serif; the system's larger default would cut their texts short.
QFont windowFont();

// A push button at its designed place in `window`. It is no default button, so that
// Enter in a text field presses nothing.
QPushButton* placedButton(QWidget* window, const QString& caption, const char* name,
                          const QRect& place);

// Places a top-level window's client area, `offset` from the top-left corner of the
// primary screen, and fixes its size.
void placeClientArea(QWidget* window, QPoint offset, QSize clientSize);
// The top-left corner of the primary screen's full area.
QPoint screenOrigin();
// Shows a window that exists already, or brings it forward when it is shown; its
// contents stay as they are.
void showWindow(QWidget* window);

}  // namespace kolvane
