// The Program Configuration window. Its five fields are the live program settings:
// every reader takes them as they stand, saved or not. Besides them it keeps the
// stored values, those last read from or written to pcfg.dat, which a discard brings
// back.
#pragma once

#include <QWidget>
#include <filesystem>

#include "core/run/OperatorInterface.h"
#include "core/settings/ProgramSettings.h"

class QLineEdit;
class QPushButton;

namespace kolvane {

class BrowserPicker;

class ProgramConfigWindow : public QWidget {
    Q_OBJECT

public:
    static const QPoint Place;
    static const QSize ClientSize;

    // Created hidden; reads `settingsFile` into the fields, once. Its boxes go to
    // `operatorInterface`, which must outlive the window.
    ProgramConfigWindow(std::filesystem::path settingsFile, OperatorInterface& operatorInterface,
                        QWidget* owner = nullptr);

    // The fields as they stand now.
    ProgramSettings settings() const;
    const ProgramSettings& storedSettings() const { return stored_; }

private:
    // A failed write keeps the window open with its edits.
    void saveAndClose();
    void loseChangesAndClose();
    void browse();
    void showInFields(const ProgramSettings& settings);

    std::filesystem::path settingsFile_;
    OperatorInterface& operator_;
    ProgramSettings stored_;
    QLineEdit* siteName_;
    QLineEdit* siteUrl_;
    QLineEdit* webmasterEmail_;
    QLineEdit* webRoot_;
    QLineEdit* browserPath_;
    QPushButton* browse_;
    BrowserPicker* picker_ = nullptr;
};

}  // namespace kolvane
