/*
 * Checks the texts shown to the user as message boxes and as prompts for input. Two tables pair
 * each id with the function that builds its message and compare the id that comes back. The
 * remaining tests cover how a failure is worked into a text and what the lookup by id gives for an
 * id that has no box.
 */
#include "core/run/Messages.h"

#include <gtest/gtest.h>

namespace kolvane {
namespace {

// A box is told apart by its id alone, so every box must carry the id it was asked for.
TEST(Messages, EveryBoxCarriesItsOwnId) {
    // The table is kept by hand, so a new box is tested only once it has a row here. The last two
    // rows go through the lookup by id, the others through a function of their own.
    const std::pair<MessageId, MessageBox> boxes[] = {
        {MessageId::SetupFirst, setupFirstMessage()},
        {MessageId::NoIndexQuestion, noIndexQuestion()},
        {MessageId::TakesTime, takesTimeMessage()},
        {MessageId::FilesReady, filesReadyMessage()},
        {MessageId::PreviewQuestion, previewQuestion()},
        {MessageId::BrowserMissing, browserMissingMessage()},
        {MessageId::PagesFailed, pagesFailedMessage({})},
        {MessageId::ListReadingsInvalid, listReadingsInvalidMessage(Status::failure("f", "r"))},
        {MessageId::WebRootIsFileSystemRoot, webRootIsFileSystemRootMessage("/")},
        {MessageId::WebRootLockedWaiting, webRootLockedWaitingMessage("/srv/www")},
        {MessageId::WebRootLocked, webRootLockedMessage("/srv/www")},
        {MessageId::DiscardChangesQuestion, discardChangesQuestion()},
        {MessageId::SettingsNotSaved, settingsNotSavedMessage(Status::failure("f", "r"))},
        {MessageId::AreaBaseFull, areaBaseFullMessage()},
        {MessageId::AreaBaseNotSaved, areaBaseNotSavedMessage(Status::failure("f", "r"))},
        {MessageId::ListReadingsNotSaved,
         messageBox(MessageId::ListReadingsNotSaved, Status::failure("f", "r"))},
        {MessageId::ListReadingsUnreadable,
         messageBox(MessageId::ListReadingsUnreadable, Status::failure("f", "r"))},
    };
    for (const auto& [id, box] : boxes) {
        EXPECT_EQ(box.id, id) << box.text;
        // With an empty text there is nothing to print, so the number of the id tells which row
        // failed.
        EXPECT_FALSE(box.text.empty()) << static_cast<int>(id);
        EXPECT_FALSE(box.title.empty()) << box.text;
    }
}

TEST(Messages, EveryPromptCarriesItsOwnId) {
    const std::pair<MessageId, TextPrompt> prompts[] = {
        {MessageId::AreaNamePrompt, areaNamePrompt()},
        {MessageId::ListPathPrompt, listPathPrompt()},
        {MessageId::VirtualPathPrompt, virtualPathPrompt()},
        {MessageId::ListFormatPrompt, listFormatPrompt()},
        {MessageId::RemoveAreaPrompt, removeAreaPrompt(3)},
    };
    for (const auto& [id, prompt] : prompts) {
        EXPECT_EQ(prompt.id, id) << prompt.text;
    }
}

TEST(Messages, AFailureFollowsOnItsOwnLine) {
    // The heading ends in a line break, then come the two parts of the status joined by a colon:
    // "/app/gacfg.dat" and "No space" give "/app/gacfg.dat: No space".
    const MessageBox box = areaBaseNotSavedMessage(Status::failure("/app/gacfg.dat", "No space"));
    EXPECT_EQ(box.text, "Could not save the area base:\n/app/gacfg.dat: No space");
    EXPECT_EQ(box.icon, MessageIcon::Stop);
}

// This id belongs to a text prompt. The lookup answers with an empty box marked Unnamed, which
// callers can tell from a real one by its id.
TEST(Messages, AnIdWithoutABoxGivesAnUnnamedOne) {
    const MessageBox box = messageBox(MessageId::AreaNamePrompt);
    EXPECT_EQ(box.id, MessageId::Unnamed);
    EXPECT_TRUE(box.text.empty());
}

}  // namespace
}  // namespace kolvane
