// Names every message box and text prompt the program shows, so that whoever answers
// them (the windows, the batch command, the tests) tells them apart by name, never by
// their texts. Messages.h makes every one of them.
#pragma once

namespace kolvane {

enum class MessageId {
    Unnamed,  // a box made by hand, as a test of the box itself makes one

    // The run's boxes.
    SetupFirst,
    NoIndexQuestion,
    TakesTime,
    FilesReady,
    PreviewQuestion,
    BrowserMissing,
    PagesFailed,
    PagesUnchanged,
    PagesRemoved,
    GonePagesLeft,
    ListReadingsInvalid,
    WebRootIsFileSystemRoot,
    WebRootLockedWaiting,
    WebRootLocked,
    WebRootCreated,
    WebRootParentMissing,

    // The boxes of the configuration windows.
    DiscardChangesQuestion,
    SettingsNotSaved,
    AreaBaseFull,
    AreaBaseNotSaved,
    ListReadingsNotSaved,
    ListReadingsUnreadable,

    // The prompts of the Area Configuration window.
    AreaNamePrompt,
    ListPathPrompt,
    VirtualPathPrompt,
    ListFormatPrompt,
    RemoveAreaPrompt,
};

}  // namespace kolvane
