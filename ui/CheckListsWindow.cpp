/*
 * Runs the check of the lists and shows the result as read-only text in a window that its own
 * Close button hides again. checkAndShow() runs check() first and then shows the window; the Check
 * Again button runs the same check() on a window already open. Each run gathers its lines afresh
 * and replaces the whole text, so nothing of an earlier run remains.
 */
#include "ui/CheckListsWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/run/BoardCheck.h"
#include "core/text/ShownText.h"
#include "ui/WindowFrame.h"
#include "ui/WindowLook.h"

namespace kolvane {

const QPoint CheckListsWindow::Place(40, 120);
const QSize CheckListsWindow::ClientSize(720, 400);

CheckListsWindow::CheckListsWindow(std::filesystem::path appFolder, QWidget* owner)
    : QWidget(owner), appFolder_(std::move(appFolder)) {
    setObjectName("CheckListsWindow");
    setWindowFrame(this, WindowFrame::ToolWithCloseBox);
    setWindowTitle("Check Lists");
    setFont(windowFont());
    move(screenOrigin() + Place);
    resize(ClientSize);

    findings_ = new QPlainTextEdit(this);
    findings_->setObjectName("Findings");
    findings_->setReadOnly(true);
    // A finding's text runs past the window's width; wrapped, it reads without
    // scrolling sideways, and the lines stay those of kolvane-gen --check.
    findings_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    findings_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* again = new QPushButton("Check &Again", this);
    again->setObjectName("CheckAgainButton");
    again->setAutoDefault(false);
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("CloseButton");
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(again);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findings_);
    layout->addLayout(buttons);

    connect(again, &QPushButton::clicked, this, &CheckListsWindow::check);
    // Hiding leaves the text in place, so findingsText() still gives the last result.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void CheckListsWindow::checkAndShow() {
    check();
    showWindow(this);
}

QString CheckListsWindow::findingsText() const {
    return findings_->toPlainText();
}

void CheckListsWindow::check() {
    QStringList lines;
    // The findings land in lines while checkLists runs, so they stand above everything taken from
    // the outcome afterwards.
    const BoardCheckOutcome outcome =
        checkLists(appFolder_, [&lines](const std::filesystem::path& list, const ListFinding& f) {
            lines.append(qtText(findingLine(list, f)));
        });
    if (!outcome.settings.isOk()) {
        lines.append(qtText(shownText(outcome.settings.message())));
    }
    // Pointers, so neither list of lines is copied: page names come first, then sections.
    for (const auto* settingsLines : {&outcome.pageNames, &outcome.sections}) {
        for (const std::string& line : *settingsLines) {
            lines.append(qtText(line));
        }
    }
    for (const AreaCheckSummary& area : outcome.areas) {
        lines.append(qtText(summaryLine(area)));
    }
    // An empty area base is reported only when the settings are in order; after a settings error,
    // the message added above stands instead.
    if (outcome.settings.isOk() && outcome.areas.empty()) {
        lines.append("No areas in the area base.");
    }
    findings_->setPlainText(lines.join('\n'));
}

}  // namespace kolvane
