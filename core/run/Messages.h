// The system's own texts and message boxes, in one place for the windows, the batch
// command and the tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Status.h"
#include "core/run/MessageBox.h"

namespace kolvane {

inline constexpr const char* SetupFirstText = "You must Setup the Program first!";
inline constexpr const char* NoIndexQuestionText = "Are you sure you don't want a Index page?";
inline constexpr const char* TakesTimeText =
    "Creating HTML Pages can Take some time! hit <OK> to Continue!";
inline constexpr const char* FilesReadyText = "HTML files are ready!";
inline constexpr const char* PreviewQuestionText = "Do You Want To Preview The Created Pages ?";
inline constexpr const char* BrowserMissingText =
    "Can't find your Web-browser, Check the Program Configuration!";
inline constexpr const char* PagesFailedText = "Some pages could not be written:";
inline constexpr int PagesFailedListLimit = 20;

MessageBox setupFirstMessage();
MessageBox noIndexQuestion();
MessageBox takesTimeMessage();
MessageBox filesReadyMessage();
MessageBox previewQuestion();
MessageBox browserMissingMessage();
// One line per failed page ("path: reason"), at most PagesFailedListLimit, then
// "and N more".
MessageBox pagesFailedMessage(const std::vector<Status>& failures);

}  // namespace kolvane
