/*
 * Builds the page options window from fixed positions and turns its controls into a PageOptions.
 * The constructor runs in stages: the build methods create the controls, then the tab order, the
 * button groups and the signals are set on them, and load() puts in the starting colour and the
 * tab stops. After that, the handlers of the option buttons enable or disable the fields that
 * belong to a choice. No separate copy of the choices is kept: options() reads the controls at the
 * moment it is called.
 */
#include "ui/PageConfigWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "core/base/ProgramVersion.h"
#include "ui/FrameStyle.h"
#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QPoint PageConfigWindow::Place(85, 98);
const QSize PageConfigWindow::ClientSize(355, 295);

namespace {

// One colour choice: top and width place the button inside the frame, and color is what options()
// reports for it.
struct ColorButton {
    const char* name;
    const char* caption;
    int top;
    int width;
    QColor captionColor;  // invalid: the window's text colour
    PageColor color;
};

// The order is shared with colors_: entry i describes button i, and load() relies on Gray being
// entry 8. Tops are 16 apart, so Gray stands at 16 + 8 * 16 = 144.
const std::array<ColorButton, 9> ColorButtons = {{
    {"Option3", "Black", 16, 57, QColor(), PageColor::Black},
    {"Option4", "Blue", 32, 49, QColor(0, 0, 255), PageColor::Blue},
    {"Option5", "Green", 48, 57, QColor(0, 255, 0), PageColor::Green},
    {"Option6", "Cyan", 64, 57, QColor(0, 255, 255), PageColor::Cyan},
    {"Option7", "Red", 80, 57, QColor(255, 0, 0), PageColor::Red},
    {"Option8", "Magenta", 96, 65, QColor(255, 0, 255), PageColor::Magenta},
    {"Option9", "Yellow", 112, 65, QColor(255, 255, 0), PageColor::Yellow},
    {"Option10", "White", 128, 65, QColor(255, 255, 255), PageColor::White},
    {"Option11", "Gray", 144, 57, QColor(128, 128, 128), PageColor::Gray},
}};

// Returns the control it was given, with its own type, so creating, naming and placing fit in one
// expression. The rectangle is relative to the control's parent, a frame or the window.
template <typename Control>
Control* place(Control* control, const char* name, const QRect& where) {
    control->setObjectName(name);
    control->setGeometry(where);
    return control;
}

// The frame without caption that holds the disabled credit label.
void buildCreditFrame(QWidget* window) {
    auto* creditFrame = place(new QGroupBox(window), "Frame3", QRect(136, 216, 217, 73));
    useDesignedFrame(creditFrame);
    auto* credit = place(
        new QLabel("Kolvane /Pro " + qtText(ProgramVersion) + "\nWeb pages from your file lists",
                   creditFrame),
        "Label3", QRect(8, 16, 201, 49));
    credit->setAlignment(Qt::AlignCenter);
    credit->setFrameStyle(QFrame::Box | QFrame::Plain);
    credit->setFont(designFont("Times New Roman", 8.25, true, true));
    setBackgroundColor(credit, DarkBlue);
    setTextColor(credit, Yellow);
    credit->setEnabled(false);
}

}  // namespace

PageConfigWindow::PageConfigWindow(QWidget* owner) : QWidget(owner) {
    setObjectName("Form4");
    setWindowFrame(this, WindowFrame::Tool);
    setWindowTitle("Page Configuration");
    setFont(windowFont());
    placeClientArea(this, Place, ClientSize);

    buildLogoFrame();
    buildBackgroundChoice();
    buildColorFrame();
    buildCheckBoxes();
    start_ = place(new QPushButton("&Start", this), "Command1", QRect(152, 184, 81, 25));
    cancel_ = place(new QPushButton("&Cancel", this), "Command2", QRect(248, 184, 81, 25));
    for (QPushButton* button : {start_, cancel_}) {
        button->setAutoDefault(false);
    }
    buildCreditFrame(this);

    // The calls from here on use the control pointers, so the build methods must have run. load()
    // also looks for the button groups, so it comes after groupOptionButtons().
    setKeyboardOrder();
    groupOptionButtons();
    connectHandlers();
    load();
}

void PageConfigWindow::buildLogoFrame() {
    auto* logoFrame = place(new QGroupBox("Web Logo:", this), "Frame2", QRect(0, 8, 353, 57));
    useDesignedFrame(logoFrame);
    logoOn_ = place(new QRadioButton("On", logoFrame), "Option19", QRect(8, 16, 41, 17));
    logoOff_ = place(new QRadioButton("Off", logoFrame), "Option20", QRect(8, 32, 41, 17));
    logoOff_->setChecked(true);
    place(new QLabel("Filename of the logo & virtual path on the server", logoFrame), "Label2",
          QRect(56, 16, 265, 17));
    logoPath_ = place(new QLineEdit(logoFrame), "Text2", QRect(56, 32, 289, 19));
}

void PageConfigWindow::buildBackgroundChoice() {
    backgroundPicture_ =
        place(new QRadioButton("Back ground Picture", this), "Option2", QRect(8, 64, 145, 17));
    place(new QLabel("Filename of the picture & virtual path on the server", this), "Label1",
          QRect(8, 80, 313, 17));
    picturePath_ = place(new QLineEdit(this), "Text1", QRect(8, 96, 345, 19));
    // This button has no caption; the title of the colour frame, which starts beside it at x 24,
    // serves as one.
    backgroundColor_ = place(new QRadioButton(this), "Option1", QRect(8, 120, 17, 17));
    backgroundColor_->setChecked(true);
}

void PageConfigWindow::buildColorFrame() {
    colorFrame_ =
        place(new QGroupBox("Background Color", this), "Frame1", QRect(24, 120, 105, 169));
    useDesignedFrame(colorFrame_);
    for (size_t i = 0; i < ColorButtons.size(); ++i) {
        const ColorButton& button = ColorButtons[i];
        colors_[i] = place(new QRadioButton(button.caption, colorFrame_), button.name,
                           QRect(24, button.top, button.width, 17));
        // Black has no valid caption colour and keeps the window's.
        if (button.captionColor.isValid()) {
            setCaptionColor(colors_[i], button.captionColor);
        }
    }
    colors_[0]->setChecked(true);
}

void PageConfigWindow::buildCheckBoxes() {
    emailLink_ =
        place(new QCheckBox("E-mail adress on the page", this), "Check1", QRect(152, 128, 145, 17));
    createIndex_ =
        place(new QCheckBox("Create Index page", this), "Check2", QRect(152, 144, 145, 17));
    separateArchives_ = place(new QCheckBox("Seperate multi Archived programs", this), "Check3",
                              QRect(152, 160, 193, 17));
    // A caption needing 180 widens a box of 145 to 180; one needing 120 leaves it at 145.
    for (QCheckBox* check : {emailLink_, createIndex_, separateArchives_}) {
        check->setChecked(true);
        // The designed widths were measured for another font; the window has room to the
        // right for the whole caption.
        check->resize(qMax(check->width(), check->sizeHint().width()), check->height());
    }
}

void PageConfigWindow::setKeyboardOrder() {
    std::vector<QWidget*> tabOrder = {backgroundColor_, backgroundPicture_};
    tabOrder.insert(tabOrder.end(), colors_.begin(), colors_.end());
    tabOrder.insert(tabOrder.end(), {picturePath_, start_, cancel_, logoOn_, logoOff_, logoPath_,
                                     emailLink_, createIndex_, separateArchives_});
    // setTabOrder() links two widgets at a time, so the chain is built from neighbours: 2 + 9 + 9
    // = 20 widgets give 19 calls.
    for (size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

// Explicit groups: Qt's automatic grouping would also take in the buttons of the frames,
// which lie inside the window too.
void PageConfigWindow::groupOptionButtons() {
    std::vector<QRadioButton*> colorButtons(colors_.begin(), colors_.end());
    for (const std::vector<QRadioButton*>& members :
         {std::vector<QRadioButton*>{backgroundColor_, backgroundPicture_}, colorButtons,
          std::vector<QRadioButton*>{logoOn_, logoOff_}}) {
        // The window owns the groups, which is how load() finds them with findChildren().
        auto* group = new QButtonGroup(this);
        for (QRadioButton* button : members) {
            group->addButton(button);
        }
    }
}

void PageConfigWindow::connectHandlers() {
    connect(backgroundColor_, &QRadioButton::clicked, this,
            &PageConfigWindow::backgroundColorClicked);
    connect(backgroundPicture_, &QRadioButton::clicked, this,
            &PageConfigWindow::backgroundPictureClicked);
    connect(logoOn_, &QRadioButton::clicked, this, &PageConfigWindow::logoOnClicked);
    connect(logoOff_, &QRadioButton::clicked, this, &PageConfigWindow::logoOffClicked);
    connect(start_, &QPushButton::clicked, this, &PageConfigWindow::startRequested);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
}

// The operator first sees Gray.
void PageConfigWindow::load() {
    // setChecked() does not emit clicked, so no handler runs here and the colour frame is enabled
    // directly. The exclusive group drops Black, checked by buildColorFrame().
    colors_[8]->setChecked(true);
    colorFrame_->setEnabled(true);

    // The tab key enters a group at its selected button; Qt moves the tab stop along
    // with the focus from then on.
    for (QButtonGroup* group : findChildren<QButtonGroup*>()) {
        for (QAbstractButton* button : group->buttons()) {
            // With Gray checked, the other eight colours accept focus by a click but not by the
            // tab key, so the group is a single tab stop.
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

PageOptions PageConfigWindow::options() const {
    PageOptions options;
    options.backgroundKind =
        backgroundColor_->isChecked() ? BackgroundKind::Color : BackgroundKind::Picture;
    for (size_t i = 0; i < ColorButtons.size(); ++i) {
        // The colour group is exclusive, so one button matches; the colour is filled in even when
        // a picture is chosen.
        if (colors_[i]->isChecked()) {
            options.backgroundColor = ColorButtons[i].color;
        }
    }
    // The paths are passed on whichever choice stands, even from a disabled field, so the reader
    // must go by backgroundKind and logoOn.
    options.backgroundPicture = picturePath_->text().toStdString();
    options.logoOn = logoOn_->isChecked();
    options.logoPath = logoPath_->text().toStdString();
    options.emailLink = emailLink_->isChecked();
    options.createIndex = createIndex_->isChecked();
    options.separateArchives = separateArchives_->isChecked();
    return options;
}

// clicked also arrives when the button was already on; running this again sets the same states.
void PageConfigWindow::backgroundColorClicked() {
    if (backgroundColor_->isChecked()) {
        colorFrame_->setEnabled(true);
        picturePath_->setEnabled(false);
    }
}

void PageConfigWindow::backgroundPictureClicked() {
    // The exclusive group has unchecked the other button before clicked is emitted, so this test
    // holds after a click on the picture button.
    if (!backgroundColor_->isChecked()) {
        colorFrame_->setEnabled(false);
    }
    if (backgroundPicture_->isChecked()) {
        picturePath_->setEnabled(true);
    }
}

void PageConfigWindow::logoOnClicked() {
    if (logoOn_->isChecked()) {
        logoPath_->setEnabled(true);
    }
}

// Disabling keeps the text, so the path is still there when the logo is turned on again.
void PageConfigWindow::logoOffClicked() {
    if (logoOff_->isChecked()) {
        logoPath_->setEnabled(false);
    }
}

}  // namespace kolvane
