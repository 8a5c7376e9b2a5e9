// The system's own message boxes and text prompts, in one place for the run, the
// windows, the batch command and the tests. Each is named by its MessageId; to add a
// box, add the name to MessageId, its text here and its row to the table in
// Messages.cpp.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "core/base/Status.h"
#include "core/run/MessageBox.h"
#include "core/run/MessageId.h"
#include "core/run/TextPrompt.h"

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
// Followed by the number of pages.
inline constexpr const char* PagesUnchangedText =
    "Pages left as they were, since nothing they are made of has changed:";
// Followed by the number of pages.
inline constexpr const char* PagesRemovedText =
    "Pages of areas no longer in the area base were removed:";
// Followed by the pages, one a line.
inline constexpr const char* GonePagesLeftText =
    "Pages of areas no longer in the area base were left in the web root, since they were "
    "changed after the last run wrote them:";
inline constexpr const char* ListReadingsInvalidText =
    "The reading file lists.ini has an error; no page was written:";
inline constexpr const char* WebRootIsFileSystemRootText =
    "The web root is the root of the file system! Choose a folder of its own for the pages "
    "in the Program Configuration.";
inline constexpr const char* WebRootLockedWaitingText =
    "Another run is writing the pages of this web root; this run waits until it ends.";
inline constexpr const char* WebRootLockedText =
    "Another run is writing the pages of this web root; nothing was written.";
inline constexpr const char* WebRootCreatedText = "The web root did not exist; it was created:";
inline constexpr const char* WebRootParentMissingText =
    "The web root and the folder it lies in do not exist; nothing was written:";

inline constexpr const char* DiscardChangesText = "Do you realy want to lose changes ?";
inline constexpr const char* SettingsNotSavedText = "Could not save the program settings:";
inline constexpr const char* AreaBaseFullText = "The area base is full: 999 areas.";
inline constexpr const char* AreaBaseNotSavedText = "Could not save the area base:";
inline constexpr const char* ListReadingsNotSavedText = "Could not save the list readings:";
inline constexpr const char* ListReadingsUnreadableText = "The list readings cannot be read:";
inline constexpr const char* CreateAreaTitle = "Create New Area";

// The box of `id` as the table holds it (an empty Unnamed box for an id with no row).
MessageBox messageBox(MessageId id);
// The box of `id`, then on its own line what failed and the system's reason. A path
// or a reason in a box is shown text (core/text/ShownText): it cannot start a line.
MessageBox messageBox(MessageId id, const Status& failure);

// The run's boxes.
MessageBox setupFirstMessage();
MessageBox noIndexQuestion();
MessageBox takesTimeMessage();
MessageBox filesReadyMessage();
MessageBox previewQuestion();
MessageBox browserMissingMessage();
// One line per failed page ("path: reason"), at most PagesFailedListLimit, then
// "and N more".
MessageBox pagesFailedMessage(const std::vector<Status>& failures);
MessageBox pagesUnchangedMessage(int pages);
MessageBox pagesRemovedMessage(int pages);
MessageBox gonePagesLeftMessage(const std::vector<std::filesystem::path>& pages);
// The line of lists.ini that stops the run, and why.
MessageBox listReadingsInvalidMessage(const Status& failure);
// Each names the web root on a line of its own.
MessageBox webRootIsFileSystemRootMessage(const std::filesystem::path& webRoot);
// The lock is the web root folder itself, held while a run writes into it.
MessageBox webRootLockedWaitingMessage(const std::filesystem::path& webRoot);
MessageBox webRootLockedMessage(const std::filesystem::path& webRoot);
MessageBox webRootCreatedMessage(const std::filesystem::path& webRoot);
MessageBox webRootParentMissingMessage(const std::filesystem::path& webRoot);

// The configuration windows' boxes.
MessageBox discardChangesQuestion();
MessageBox settingsNotSavedMessage(const Status& failure);
MessageBox areaBaseFullMessage();
MessageBox areaBaseNotSavedMessage(const Status& failure);

// The Area Configuration window's prompts.
TextPrompt areaNamePrompt();
TextPrompt listPathPrompt();
TextPrompt virtualPathPrompt();
TextPrompt listFormatPrompt();
// Names the count with a blank of its own: "... Between 1 and  3".
TextPrompt removeAreaPrompt(size_t areaCount);

}  // namespace kolvane
