/*
 * Keeps one progress dialog for the length of a run: the first unfinished count creates it, later
 * ones update it, and the final count destroys it.
 */
#include "ui/RunProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "core/run/MessageBox.h"
#include "ui/WindowLook.h"

namespace kolvane {

RunProgress::RunProgress() = default;

// Defined here, where QProgressDialog is a complete type, as the unique_ptr needs to delete it.
RunProgress::~RunProgress() = default;

void RunProgress::show(int finished, int all) {
    // Also covers a run with no areas: 0 of 0 opens no dialog.
    if (finished >= all) {
        dialog_.reset();
        return;
    }
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>();
        dialog_->setObjectName("RunProgress");
        dialog_->setWindowTitle(qtText(ApplicationTitle));
        dialog_->setCancelButton(nullptr);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // Otherwise Qt holds the dialog back until it expects a long wait.
        dialog_->setMinimumDuration(0);
        dialog_->setRange(0, all);
        dialog_->show();
    }
    dialog_->setLabelText(QString("Area pages written: %1 of %2").arg(finished).arg(all));
    dialog_->setValue(finished);
    // The run holds this thread; the windows draw and move meanwhile.
    QCoreApplication::processEvents();
}

}  // namespace kolvane
