/*
 * Offers the site extras as check boxes, one of them with a number of days, and reads them out on
 * request. The constructor builds the controls and ties the days field to its check box; after
 * that the window acts only through those connections. extras() builds a fresh SiteExtras from the
 * controls at each call, whether the window is shown or hidden.
 */
#include "ui/SiteExtrasWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

// Beside the Page Configuration window, where both can be seen before a Start.
const QPoint SiteExtrasWindow::Place(448, 98);
const QSize SiteExtrasWindow::ClientSize(313, 153);

namespace {

// Returns the control in its own type, so that it can be created, named, placed and stored in one
// expression.
template <typename Control>
Control* place(Control* control, const char* name, const QRect& where) {
    control->setObjectName(name);
    control->setGeometry(where);
    return control;
}

}  // namespace

SiteExtrasWindow::SiteExtrasWindow(QWidget* owner) : QWidget(owner) {
    setObjectName("SiteExtrasWindow");
    setWindowFrame(this, WindowFrame::Tool);
    setWindowTitle("Site Extras");
    setFont(windowFont());
    placeClientArea(this, Place, ClientSize);

    totals_ = place(new QCheckBox("&Totals of files, bytes and newest date", this), "CheckTotals",
                    QRect(8, 8, 297, 17));
    newFiles_ = place(new QCheckBox("&New files page of the last", this), "CheckNewFiles",
                      QRect(8, 32, 161, 17));
    newFilesDays_ = place(new QSpinBox(this), "DaysNewFiles", QRect(172, 30, 65, 21));
    newFilesDays_->setRange(0, MaxNewFilesDays);
    newFilesDays_->setValue(InitialNewFilesDays);
    // Matches the unchecked box at the start: toggled() is sent only on a change, so the
    // connection below would not disable the field by itself.
    newFilesDays_->setEnabled(false);
    auto* days = place(new QLabel("days", this), "LabelDays", QRect(244, 32, 57, 17));
    days->setBuddy(newFilesDays_);
    feed_ = place(new QCheckBox("&Feed: files.json, and a feed of the new files", this),
                  "CheckFeed", QRect(8, 56, 297, 17));
    search_ = place(new QCheckBox("Sea&rch field on the index page", this), "CheckSearch",
                    QRect(8, 80, 297, 17));
    close_ = placedButton(this, "&Close", "CommandClose", QRect(224, 120, 81, 25));

    setTabOrder(totals_, newFiles_);
    setTabOrder(newFiles_, newFilesDays_);
    setTabOrder(newFilesDays_, feed_);
    setTabOrder(feed_, search_);
    setTabOrder(search_, close_);
    connect(newFiles_, &QCheckBox::toggled, newFilesDays_, &QWidget::setEnabled);
    // Hides the window instead of destroying it, so the choices remain for extras().
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
}

SiteExtras SiteExtrasWindow::extras() const {
    SiteExtras extras;
    extras.totals = totals_->isChecked();
    // The days count only while their box is checked. With 30 in the field and the box unchecked,
    // newFilesDays keeps the default that SiteExtras gives it.
    if (newFiles_->isChecked()) {
        extras.newFilesDays = newFilesDays_->value();
    }
    extras.feed = feed_->isChecked();
    extras.search = search_->isChecked();
    return extras;
}

}  // namespace kolvane
