/*
 * Turns each call of the run into one line in `events`, in the order the calls come, and keeps the
 * box or page handed over in `boxes` or `pages` as well. Questions take their answers from the
 * front of the script, one each, while an Ok box uses up none.
 */
#include "tests/core/RecordingOperator.h"

#include <gtest/gtest.h>

namespace kolvane::test {

RecordingOperator::RecordingOperator(std::deque<MessageAnswer> answers, Status browserStart)
    : answers_(std::move(answers)), browserStart_(std::move(browserStart)) {}

MessageAnswer RecordingOperator::showMessage(const MessageBox& box) {
    events.push_back("box: " + box.text);
    boxes.push_back(box);
    if (box.buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    // ADD_FAILURE does not leave the function, so Cancel is returned here before front() could be
    // called on an empty deque.
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << box.text;
        return MessageAnswer::Cancel;
    }
    MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void RecordingOperator::hidePageConfiguration() {
    events.push_back("hide page configuration");
}

void RecordingOperator::showCreditsPanel() {
    events.push_back("show credits");
}

void RecordingOperator::showProgramConfiguration() {
    events.push_back("show program configuration");
}

Status RecordingOperator::startBrowser(const std::string& program, const std::string& argument) {
    events.push_back("browser: " + program + " | " + argument);
    return browserStart_;
}

void RecordingOperator::pageWritten(const WrittenPage& page) {
    events.push_back("page: " + std::to_string(page.areaNumber) + " " + page.areaName + " " +
                     std::to_string(page.entryCount));
    pages.push_back(page);
}

}  // namespace kolvane::test
