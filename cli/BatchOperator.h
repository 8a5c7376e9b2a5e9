// The run's operator when nobody sits at the screen: every message goes to stderr,
// the questions are answered as the command line decided, and each written page is
// reported on stdout.
#pragma once

#include <ostream>

#include "core/run/OperatorInterface.h"

namespace kolvane {

inline constexpr const char* BatchMessagePrefix = "kolvane-gen: ";

class BatchOperator : public OperatorInterface {
public:
    BatchOperator(std::ostream& out, std::ostream& err, bool preview);

    // The index question is answered Yes: asking for no index page was the flag's
    // point. The preview question is answered by `preview`.
    MessageAnswer showMessage(const MessageBox& box) override;
    void hidePageConfiguration() override {}
    void showCreditsPanel() override {}
    void showProgramConfiguration() override {}
    Status startBrowser(const std::string& program, const std::string& argument) override;
    void pageWritten(const WrittenPage& page) override;

private:
    // A question the run does not ask of a batch keeps its default answer.
    MessageAnswer answerTo(const MessageBox& question) const;

    std::ostream& out_;
    std::ostream& err_;
    bool preview_;
};

// Writes `text` to `err`, every line of it behind the command's prefix, as shown text
// (core/text/ShownText). A path or a reason from outside that is to stay on one line is
// passed through shownText() first.
void writeBatchMessage(std::ostream& err, const std::string& text);

}  // namespace kolvane
