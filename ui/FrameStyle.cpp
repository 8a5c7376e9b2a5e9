#include "ui/FrameStyle.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace kolvane {
namespace {

// From the frame's left edge to its caption.
constexpr int CaptionIndent = 6;
// Blank on each side of the caption where it breaks the edge.
constexpr int CaptionGap = 2;

bool hasCaption(const QStyleOptionComplex* option) {
    const auto* frame = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    return frame != nullptr && !frame->text.isEmpty() &&
           frame->subControls.testFlag(QStyle::SC_GroupBoxLabel);
}

class FrameStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_GroupBox) {
            return rect;
        }
        if (part == SC_GroupBoxLabel) {
            rect.translate(CaptionIndent, 0);
        } else if (part == SC_GroupBoxFrame) {
            rect = option->rect;
            if (hasCaption(option)) {
                rect.setTop(subControlRect(control, option, SC_GroupBoxLabel, widget).center().y());
            }
        }
        return rect;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || frame == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The edge is drawn here: the style's own keeps its top below the caption,
        // whatever rectangle it is given.
        if (frame->subControls.testFlag(SC_GroupBoxFrame)) {
            qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget),
                           frame->palette, true, 1, 0);
        }
        if (hasCaption(option)) {
            const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
            painter->fillRect(caption.adjusted(-CaptionGap, 0, CaptionGap, 0),
                              frame->palette.window());
            QStyleOptionGroupBox captionOnly(*frame);
            captionOnly.subControls = SC_GroupBoxLabel;
            QProxyStyle::drawComplexControl(control, &captionOnly, painter, widget);
        }
    }
};

}  // namespace

void useDesignedFrame(QGroupBox* frame) {
    // One for the program, owned by the application, which outlives every window.
    static QPointer<FrameStyle> style;
    if (style == nullptr) {
        style = new FrameStyle;
        style->setParent(QApplication::instance());
    }
    frame->setStyle(style);
}

}  // namespace kolvane
