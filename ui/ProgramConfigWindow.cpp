/*
 * Edits the program settings in five text fields and keeps a second copy, stored_, to go back to.
 * The constructor lays out the controls, then fills both from the settings file. Saving reads the
 * fields, writes the file and only then renews stored_; discarding copies stored_ back into the
 * fields after a question. Either way the window is hidden, not destroyed, so the fields go on
 * answering settings(). The browser path can also arrive from the picker, which writes straight
 * into its field.
 */
#include "ui/ProgramConfigWindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/run/Messages.h"
#include "ui/BrowserPicker.h"
#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QPoint ProgramConfigWindow::Place(100, 101);
const QSize ProgramConfigWindow::ClientSize(346, 268);

namespace {

// Label and field become children of `window`, which deletes them; the caller gets only the field,
// since the label is not needed again.
QLineEdit* labelledField(QWidget* window, const QString& caption, const char* labelName,
                         const QRect& labelPlace, const char* fieldName, const QRect& fieldPlace) {
    auto* label = new QLabel(caption, window);
    label->setObjectName(labelName);
    label->setGeometry(labelPlace);
    auto* field = new QLineEdit(window);
    field->setObjectName(fieldName);
    field->setGeometry(fieldPlace);
    return field;
}

QFrame* line(QWidget* window, const char* name, int y) {
    auto* line = new QFrame(window);
    line->setObjectName(name);
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    line->setLineWidth(1);
    // Takes the window's width as it is at this moment, so the window must have its final size
    // before a line is made.
    line->setGeometry(0, y, window->width(), 1);
    return line;
}

}  // namespace

ProgramConfigWindow::ProgramConfigWindow(std::filesystem::path settingsFile,
                                         OperatorInterface& operatorInterface, QWidget* owner)
    : QWidget(owner), settingsFile_(std::move(settingsFile)), operator_(operatorInterface) {
    setObjectName("ProgramConfigWindow");
    setWindowFrame(this, WindowFrame::Tool);
    setWindowTitle("Program Configuration");
    setFont(windowFont());
    // Comes before the controls because line() reads the window's width.
    placeClientArea(this, Place, ClientSize);
    setBackgroundColor(this, LightGrey);

    siteName_ = labelledField(this, "Name of the Web-site:", "Label1", QRect(8, 8, 153, 17),
                              "Text1", QRect(8, 24, 329, 19));
    siteUrl_ = labelledField(this, "URL of The Web-site (Without the HTTP://)", "Label2",
                             QRect(8, 48, 297, 17), "Text2", QRect(8, 64, 329, 19));
    webmasterEmail_ = labelledField(this, "Webmasters E-mail adress:", "Label3",
                                    QRect(8, 88, 137, 17), "Text3", QRect(8, 104, 329, 19));
    // A plain frame line is drawn in the palette's text colour, so setTextColor() colours it.
    setTextColor(line(this, "Line1", 128), MiddleGrey);
    webRoot_ =
        labelledField(this, "Phisical path to your Web-Root (Where output html files are stored)",
                      "Label4", QRect(8, 136, 337, 17), "Text4", QRect(8, 152, 329, 19));
    line(this, "Line2", 176);
    browserPath_ = labelledField(this, "Path & Filename of your Web-Browser", "Label5",
                                 QRect(8, 184, 225, 17), "Text5", QRect(8, 200, 265, 19));
    browse_ = placedButton(this, "&Browse", "Command3", QRect(280, 192, 57, 25));
    line(this, "Line3", 232);
    // In a button caption "&&" shows as one "&" and makes no access key.
    QPushButton* save = placedButton(this, "Close && Save", "Command2", QRect(24, 240, 145, 25));
    QPushButton* lose =
        placedButton(this, "Close && Lose changes", "Command1", QRect(176, 240, 145, 25));

    QWidget* tabOrder[] = {siteName_, siteUrl_, webmasterEmail_, webRoot_, browserPath_, browse_,
                           save,      lose};
    // Starts at 1 because each step links a control to the one before it: eight controls give
    // seven links.
    for (size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    connect(save, &QPushButton::clicked, this, &ProgramConfigWindow::saveAndClose);
    connect(lose, &QPushButton::clicked, this, &ProgramConfigWindow::loseChangesAndClose);
    connect(browse_, &QPushButton::clicked, this, &ProgramConfigWindow::browse);

    // Uses the member, as the parameter of the same purpose was moved from in the initialiser
    // list.
    stored_ = readProgramSettings(settingsFile_);
    showInFields(stored_);
}

ProgramSettings ProgramConfigWindow::settings() const {
    ProgramSettings settings;
    settings.siteName = siteName_->text().toStdString();
    settings.siteUrl = siteUrl_->text().toStdString();
    settings.webmasterEmail = webmasterEmail_->text().toStdString();
    settings.webRoot = webRoot_->text().toStdString();
    settings.browserPath = browserPath_->text().toStdString();
    return settings;
}

// The write comes first: when it fails, the operator sees the reason, and neither stored_ nor the
// fields have changed, so the save can be tried again or the edits discarded.
void ProgramConfigWindow::saveAndClose() {
    ProgramSettings edited = settings();
    const Status saved = writeProgramSettings(settingsFile_, edited);
    if (!saved.isOk()) {
        operator_.showMessage(settingsNotSavedMessage(saved));
        return;
    }
    // From here on a discard goes back to the values of this save, no longer to those read at the
    // start.
    stored_ = edited;
    showInFields(stored_);
    hide();
}

// Every answer but Yes leaves the window open with its edits. The question is put without
// comparing the fields with stored_.
void ProgramConfigWindow::loseChangesAndClose() {
    if (operator_.showMessage(discardChangesQuestion()) != MessageAnswer::Yes) {
        return;
    }
    showInFields(stored_);
    hide();
}

// Created at the first "&Browse"; later ones show it as it was left.
void ProgramConfigWindow::browse() {
    if (picker_ == nullptr) {
        // The drives are asked for only at this first opening. The picker has this window as its
        // parent and is deleted with it.
        picker_ = new BrowserPicker(PickerPlaces::ofSystem(), this);
        // A chosen browser is only an edit of the field, so it still needs a save to reach the
        // file and a discard takes it back.
        connect(picker_, &BrowserPicker::browserChosen, browserPath_, &QLineEdit::setText);
    }
    showWindow(picker_);
}

void ProgramConfigWindow::showInFields(const ProgramSettings& settings) {
    siteName_->setText(qtText(settings.siteName));
    siteUrl_->setText(qtText(settings.siteUrl));
    webmasterEmail_->setText(qtText(settings.webmasterEmail));
    webRoot_->setText(qtText(settings.webRoot));
    browserPath_->setText(qtText(settings.browserPath));
}

}  // namespace kolvane
