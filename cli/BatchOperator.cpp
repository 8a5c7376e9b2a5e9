/*
 * Answers the run's messages without waiting for anyone. showMessage() logs a plain message as it
 * is; for a question it takes the answer from answerTo() and logs both together, so the log shows
 * what was decided. Text for `err_` goes through writeBatchMessage(), while written pages are
 * reported straight to `out_`. Both streams are held by reference and must outlive the operator.
 */
#include "cli/BatchOperator.h"

#include <string_view>

#include "core/run/ProgramStart.h"
#include "core/settings/AreaNumbers.h"
#include "core/text/ShownText.h"

namespace kolvane {

namespace {

const char* answerWord(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Ok:
            return "OK";
        case MessageAnswer::Yes:
            return "Yes";
        case MessageAnswer::No:
            return "No";
        case MessageAnswer::Cancel:
            return "Cancel";
    }
    return "";
}

}  // namespace

void writeBatchMessage(std::ostream& err, const std::string& text) {
    // Cuts one line off the front per round; at the last one find() gives npos and substr() takes
    // the rest. "a\nb" becomes two prefixed lines, and an empty text still gives one line with the
    // bare prefix.
    std::string_view rest = text;
    while (true) {
        size_t end = rest.find('\n');
        err << BatchMessagePrefix << shownText(rest.substr(0, end)) << '\n';
        if (end == rest.npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    err.flush();
}

BatchOperator::BatchOperator(std::ostream& out, std::ostream& err, bool preview)
    : out_(out), err_(err), preview_(preview) {}

MessageAnswer BatchOperator::showMessage(const MessageBox& box) {
    if (box.buttons == MessageButtons::Ok) {
        writeBatchMessage(err_, box.text);
        return MessageAnswer::Ok;
    }
    const MessageAnswer answer = answerTo(box);
    // The answer follows the question after a blank, on the last line of its text.
    writeBatchMessage(err_, box.text + " " + answerWord(answer));
    return answer;
}

MessageAnswer BatchOperator::answerTo(const MessageBox& question) const {
    switch (question.id) {
        case MessageId::NoIndexQuestion:
            return MessageAnswer::Yes;
        case MessageId::PreviewQuestion:
            return preview_ ? MessageAnswer::Yes : MessageAnswer::No;
        default:
            return question.defaultAnswer;
    }
}

Status BatchOperator::startBrowser(const std::string& program, const std::string& argument) {
    Status started = startDetached(program, argument);
    // The run's own message names no reason; the log of a nightly job should.
    if (!started.isOk()) {
        writeBatchMessage(err_, shownText(started.message()));
    }
    return started;
}

void BatchOperator::pageWritten(const WrittenPage& page) {
    out_ << areaNumberText(page.areaNumber) << ' ' << shownText(page.areaName) << ": "
         << page.entryCount << (page.entryCount == 1 ? " entry, " : " entries, ")
         << shownText(page.path.string()) << '\n';
}

}  // namespace kolvane
