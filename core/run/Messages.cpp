/*
 * Builds the program's message boxes and text prompts. The fixed part of each box is a row of one
 * table, which messageBox() finds by its id and copies into a MessageBox; the named functions call
 * it and, where needed, add a count, a path or a failure to the copy's text. Prompts have no rows:
 * their functions build them directly, so messageBox() finds nothing for a prompt's id.
 */
#include "core/run/Messages.h"

#include <string>

#include "core/base/ProgramVersion.h"
#include "core/text/ShownText.h"

namespace kolvane {
namespace {

// Plain pointers, so that the table can be a compile-time constant; messageBox() copies them into
// the strings of a MessageBox.
struct MessageRow {
    MessageId id;
    const char* text;
    const char* title;  // null: the application title
    MessageButtons buttons;
    MessageIcon icon;
    // Must be an answer the row's buttons offer: No goes with YesNo or YesNoCancel, never with Ok
    // alone.
    MessageAnswer defaultAnswer;
    const char* helpFile;  // null: no help
    int helpTopic;
};

using enum MessageButtons;
using enum MessageIcon;

// Rows are found by id, so their order is free, but of two rows with one id only the first would
// be used. MessageAnswer is spelled out because its Ok would clash with the Ok of MessageButtons
// if both were brought in by `using enum`.
constexpr MessageRow Messages[] = {
    {MessageId::SetupFirst, SetupFirstText, nullptr, Ok, None, MessageAnswer::Ok, nullptr, 0},
    {MessageId::NoIndexQuestion, NoIndexQuestionText, "Index Page Question", YesNoCancel, Stop,
     MessageAnswer::No, "KOLVANE.HLP", 1000},
    {MessageId::TakesTime, TakesTimeText, nullptr, Ok, None, MessageAnswer::Ok, nullptr, 0},
    {MessageId::FilesReady, FilesReadyText, nullptr, Ok, None, MessageAnswer::Ok, nullptr, 0},
    {MessageId::PreviewQuestion, PreviewQuestionText, "Creation Ready", YesNo, Question,
     MessageAnswer::Yes, "kolvane.HLP", 1000},
    {MessageId::BrowserMissing, BrowserMissingText, nullptr, Ok, None, MessageAnswer::Ok, nullptr,
     0},
    {MessageId::PagesFailed, PagesFailedText, nullptr, Ok, Stop, MessageAnswer::Ok, nullptr, 0},
    {MessageId::PagesUnchanged, PagesUnchangedText, nullptr, Ok, None, MessageAnswer::Ok, nullptr,
     0},
    {MessageId::PagesRemoved, PagesRemovedText, nullptr, Ok, None, MessageAnswer::Ok, nullptr, 0},
    {MessageId::GonePagesLeft, GonePagesLeftText, nullptr, Ok, None, MessageAnswer::Ok, nullptr, 0},
    {MessageId::ListReadingsInvalid, ListReadingsInvalidText, nullptr, Ok, Stop, MessageAnswer::Ok,
     nullptr, 0},
    {MessageId::WebRootIsFileSystemRoot, WebRootIsFileSystemRootText, nullptr, Ok, Stop,
     MessageAnswer::Ok, nullptr, 0},
    {MessageId::WebRootLockedWaiting, WebRootLockedWaitingText, nullptr, Ok, None,
     MessageAnswer::Ok, nullptr, 0},
    {MessageId::WebRootLocked, WebRootLockedText, nullptr, Ok, Stop, MessageAnswer::Ok, nullptr, 0},
    {MessageId::WebRootCreated, WebRootCreatedText, nullptr, Ok, None, MessageAnswer::Ok, nullptr,
     0},
    {MessageId::WebRootParentMissing, WebRootParentMissingText, nullptr, Ok, Stop,
     MessageAnswer::Ok, nullptr, 0},
    {MessageId::DiscardChangesQuestion, DiscardChangesText, "Discard changes", YesNo, Stop,
     MessageAnswer::No, nullptr, 0},
    {MessageId::SettingsNotSaved, SettingsNotSavedText, nullptr, Ok, Stop, MessageAnswer::Ok,
     nullptr, 0},
    {MessageId::AreaBaseFull, AreaBaseFullText, nullptr, Ok, Stop, MessageAnswer::Ok, nullptr, 0},
    {MessageId::AreaBaseNotSaved, AreaBaseNotSavedText, nullptr, Ok, Stop, MessageAnswer::Ok,
     nullptr, 0},
    {MessageId::ListReadingsNotSaved, ListReadingsNotSavedText, nullptr, Ok, Stop,
     MessageAnswer::Ok, nullptr, 0},
    {MessageId::ListReadingsUnreadable, ListReadingsUnreadableText, nullptr, Ok, Stop,
     MessageAnswer::Ok, nullptr, 0},
};

// The fields are filled by position, so the order here must follow that of TextPrompt.
TextPrompt createAreaPrompt(MessageId id, std::string text, std::string defaultAnswer) {
    return TextPrompt{id, std::move(text), CreateAreaTitle, std::move(defaultAnswer)};
}

}  // namespace

MessageBox messageBox(MessageId id) {
    MessageBox box;
    for (const MessageRow& row : Messages) {
        if (row.id == id) {
            box.id = id;
            box.text = row.text;
            // A null title is replaced here, so a box from the table carries the application title
            // itself and does not rely on shownTitle().
            box.title = row.title != nullptr ? row.title : std::string(ApplicationTitle);
            box.buttons = row.buttons;
            box.icon = row.icon;
            box.defaultAnswer = row.defaultAnswer;
            // A std::string must not be assigned a null pointer, so no help becomes the empty
            // string.
            box.helpFile = row.helpFile != nullptr ? row.helpFile : "";
            box.helpTopic = row.helpTopic;
            break;
        }
    }
    return box;
}

// Adds to a copy of the row's text, which ends in a colon: "Could not save the area base:" and
// then the failure on the next line.
MessageBox messageBox(MessageId id, const Status& failure) {
    MessageBox box = messageBox(id);
    box.text.append("\n").append(shownText(failure.message()));
    return box;
}

MessageBox setupFirstMessage() {
    return messageBox(MessageId::SetupFirst);
}

MessageBox noIndexQuestion() {
    return messageBox(MessageId::NoIndexQuestion);
}

MessageBox takesTimeMessage() {
    return messageBox(MessageId::TakesTime);
}

MessageBox filesReadyMessage() {
    return messageBox(MessageId::FilesReady);
}

MessageBox previewQuestion() {
    return messageBox(MessageId::PreviewQuestion);
}

MessageBox browserMissingMessage() {
    return messageBox(MessageId::BrowserMissing);
}

namespace {

// The count follows the colon on the same line: 3 pages give "... were removed: 3". Zero is
// written like any other number, so whether to show the box at all is up to the caller.
MessageBox withPageCount(MessageId id, int pages) {
    MessageBox box = messageBox(id);
    box.text.append(" ").append(std::to_string(pages));
    return box;
}

}  // namespace

MessageBox pagesUnchangedMessage(int pages) {
    return withPageCount(MessageId::PagesUnchanged, pages);
}

MessageBox pagesRemovedMessage(int pages) {
    return withPageCount(MessageId::PagesRemoved, pages);
}

// Names every page, with no limit such as pagesFailedMessage() has; an empty list leaves the text
// alone.
MessageBox gonePagesLeftMessage(const std::vector<std::filesystem::path>& pages) {
    MessageBox box = messageBox(MessageId::GonePagesLeft);
    for (const std::filesystem::path& page : pages) {
        box.text += "\n";
        box.text += shownText(page.string());
    }
    return box;
}

// With 23 failures the first 20 get a line each and "and 3 more" follows; with exactly 20 there is
// no last line.
MessageBox pagesFailedMessage(const std::vector<Status>& failures) {
    MessageBox box = messageBox(MessageId::PagesFailed);
    size_t shown = 0;
    for (const Status& failure : failures) {
        if (shown == PagesFailedListLimit) {
            break;
        }
        box.text += "\n";
        box.text += shownText(failure.message());
        ++shown;
    }
    // True only where the limit ended the loop, so the unsigned subtraction gives at least 1.
    if (failures.size() > shown) {
        box.text += "\nand " + std::to_string(failures.size() - shown) + " more";
    }
    return box;
}

MessageBox listReadingsInvalidMessage(const Status& failure) {
    return messageBox(MessageId::ListReadingsInvalid, failure);
}

namespace {

MessageBox namingWebRoot(MessageId id, const std::filesystem::path& webRoot) {
    MessageBox box = messageBox(id);
    box.text.append("\n").append(shownText(webRoot.string()));
    return box;
}

}  // namespace

MessageBox webRootIsFileSystemRootMessage(const std::filesystem::path& webRoot) {
    return namingWebRoot(MessageId::WebRootIsFileSystemRoot, webRoot);
}

// For a run that goes on once the other ends, so it has no icon; webRootLockedMessage() says that
// nothing was written and shows Stop.
MessageBox webRootLockedWaitingMessage(const std::filesystem::path& webRoot) {
    return namingWebRoot(MessageId::WebRootLockedWaiting, webRoot);
}

MessageBox webRootLockedMessage(const std::filesystem::path& webRoot) {
    return namingWebRoot(MessageId::WebRootLocked, webRoot);
}

MessageBox webRootCreatedMessage(const std::filesystem::path& webRoot) {
    return namingWebRoot(MessageId::WebRootCreated, webRoot);
}

MessageBox webRootParentMissingMessage(const std::filesystem::path& webRoot) {
    return namingWebRoot(MessageId::WebRootParentMissing, webRoot);
}

MessageBox discardChangesQuestion() {
    return messageBox(MessageId::DiscardChangesQuestion);
}

MessageBox settingsNotSavedMessage(const Status& failure) {
    return messageBox(MessageId::SettingsNotSaved, failure);
}

// The 999 is part of the text, so a change of the limit must be made in AreaBaseFullText too.
MessageBox areaBaseFullMessage() {
    return messageBox(MessageId::AreaBaseFull);
}

MessageBox areaBaseNotSavedMessage(const Status& failure) {
    return messageBox(MessageId::AreaBaseNotSaved, failure);
}

// askForNewArea() takes an empty answer to this one as giving up.
TextPrompt areaNamePrompt() {
    return createAreaPrompt(MessageId::AreaNamePrompt, "Enter a new Area name", "New Area");
}

TextPrompt listPathPrompt() {
    return createAreaPrompt(
        MessageId::ListPathPrompt,
        "Enter The phisical path &n filename of the import Files.bbs compatible file:",
        "c:\\files.bbs");
}

// The answer need not be in its final form: askForNewArea() passes it through
// normalizeVirtualPath().
TextPrompt virtualPathPrompt() {
    return createAreaPrompt(MessageId::VirtualPathPrompt,
                            "Give the Virtual path used by your Web-server (e.g. /files/)",
                            "/files/");
}

// The letters named here are those listFormatAnswer() accepts in lower case as well; a new one
// must be added in both places.
TextPrompt listFormatPrompt() {
    return createAreaPrompt(
        MessageId::ListFormatPrompt,
        "Type a 'N' for Normal or an 'E' for Extended Files.bbs or a 'L' for a Files.lst "
        "formated Filelist:",
        "E");
}

// Has a title of its own, so it does not use createAreaPrompt(), and offers no default area. A
// count of 0 would read "Between 1 and  0".
TextPrompt removeAreaPrompt(size_t areaCount) {
    return TextPrompt{MessageId::RemoveAreaPrompt,
                      "Enter the area NUMBER Between 1 and  " + std::to_string(areaCount),
                      "Remove Area", ""};
}

}  // namespace kolvane
