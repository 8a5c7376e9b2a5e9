/*
 * Carries out one area command on the area base in the app folder: printing its entries, adding
 * one or removing one. runAreaCommand checks the folder, answers a listing straight away, and
 * takes a hold on the folder before either change. A change loads the whole base, alters the
 * entries in memory and writes everything back through save, so the hold has to span all three
 * steps. Adding goes through askForNewArea, with AddAreaAnswers supplying the replies to its
 * prompts. A change is reported on `out` only once the save has succeeded.
 */
#include "cli/AreaCommands.h"

#include <string>

#include "cli/BatchCommand.h"
#include "cli/BatchOperator.h"
#include "core/base/FolderHold.h"
#include "core/lists/LayoutFit.h"
#include "core/lists/ListFormat.h"
#include "core/run/BoardCheck.h"
#include "core/run/Messages.h"
#include "core/run/NewArea.h"
#include "core/settings/AppFolder.h"
#include "core/settings/AreaBase.h"
#include "core/settings/AreaNumbers.h"
#include "core/settings/RemovalAnswer.h"

namespace kolvane {

namespace {

// Answers the four prompts of "Add area" with the words of the command line.
class AddAreaAnswers final : public OperatorInterface {
public:
    AddAreaAnswers(std::string name, std::string listPath, std::string layout,
                   std::string virtualPath)
        : name_(std::move(name)),
          listPath_(std::move(listPath)),
          layout_(std::move(layout)),
          virtualPath_(std::move(virtualPath)) {}

    std::string askText(const TextPrompt& prompt) override {
        switch (prompt.id) {
            case MessageId::AreaNamePrompt:
                return name_;
            case MessageId::ListPathPrompt:
                return listPath_;
            case MessageId::ListFormatPrompt:
                return layout_;
            case MessageId::VirtualPathPrompt:
                return virtualPath_;
            // A prompt with any other id gets an empty reply, so a new prompt needs its own case
            // here.
            default:
                return {};
        }
    }
    // Nobody is there to press a button, so each box is answered at once with its own default.
    MessageAnswer showMessage(const MessageBox& box) override { return box.defaultAnswer; }
    void hidePageConfiguration() override {}
    void showCreditsPanel() override {}
    void showProgramConfiguration() override {}
    Status startBrowser(const std::string&, const std::string&) override { return Status::ok(); }

private:
    std::string name_;
    std::string listPath_;
    std::string layout_;
    std::string virtualPath_;
};

// The layout letter as gacfg.dat stores it; empty, told on `err`, when there is none.
std::string layoutLetterOf(const std::string& word, const std::string& listPath,
                           const std::filesystem::path& appFolder, std::ostream& err) {
    if (word == "guess") {
        std::optional<ListFormat> layout;
        if (Status read = bestLayoutOf(appFolder, listPath, layout); !read.isOk()) {
            writeBatchMessage(err, "cannot guess the layout: " + read.message());
            return {};
        }
        // The read can succeed and still leave `layout` empty, when no layout suits the lines. The
        // message is written here because the caller sees only the empty string.
        if (!layout) {
            writeBatchMessage(err, "no layout fits the lines of " + listPath + "; give N, E or L");
            return {};
        }
        return std::string(1, layoutLetter(*layout));
    }
    std::string letter = listFormatAnswer(word);
    // Whatever listFormatAnswer makes of the word, only these three letters get through to the
    // layout prompt.
    if (letter != "N" && letter != "E" && letter != "L") {
        writeBatchMessage(err, "LAYOUT is N, E, L or guess, not \"" + word + "\"");
        return {};
    }
    return letter;
}

// One line per entry with six tab-separated fields, starting with the stored display number; an
// empty base prints nothing.
void listAreas(const AreaBase& base, std::ostream& out) {
    for (const AreaEntry& entry : base.entries) {
        const AreaRecord& r = entry.record;
        out << areaNumberText(entry.displayNumber) << '\t' << r.name << '\t' << r.listPath << '\t'
            << r.format << '\t' << r.virtualPath << '\t' << r.pageFile << '\n';
    }
}

int save(const AreaBase& base, const std::filesystem::path& file, std::ostream& err) {
    if (Status saved = base.save(file); !saved.isOk()) {
        writeBatchMessage(err, areaBaseNotSavedMessage(saved).text);
        return BatchPagesFailed;
    }
    return BatchSuccess;
}

int addArea(const std::vector<std::string>& words, const std::filesystem::path& appFolder,
            std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = appFolder / AreaBaseFileName;
    AreaBase base = AreaBase::load(file);
    // Capacity is tested before the words are looked at, so a full base gives BatchPagesFailed
    // even when the name is empty as well.
    if (base.entries.size() >= AreaBaseCapacity) {
        writeBatchMessage(err, areaBaseFullMessage().text);
        return BatchPagesFailed;
    }
    if (words[0].empty()) {
        writeBatchMessage(err, "the area needs a name");
        return BatchUsageError;
    }
    // A prompt takes one line; a line break would shift every record after it.
    for (const std::string& word : words) {
        if (word.find_first_of("\r\n") != std::string::npos) {
            writeBatchMessage(err, "NAME, LIST, LAYOUT and VPATH are one line each");
            return BatchUsageError;
        }
    }
    // An empty letter means the reason is already on `err`, so only the status is left to return.
    // With "guess" this step reads the list file, which is why the plain checks of the words come
    // first.
    const std::string letter = layoutLetterOf(words[2], words[1], appFolder, err);
    if (letter.empty()) {
        return BatchUsageError;
    }
    // The new entry goes to the end of the base: with three entries present it becomes number 4.
    const int number = static_cast<int>(base.entries.size()) + 1;
    AddAreaAnswers answers(words[0], words[1], letter, words[3]);
    const std::optional<AreaRecord> record = askForNewArea(answers, number);
    base.entries.push_back({*record, number});
    if (const int saved = save(base, file, err); saved != BatchSuccess) {
        return saved;
    }
    out << "added area " << areaNumberText(number) << ' ' << record->name << ", " << record->format
        << ", " << record->pageFile << '\n';
    return BatchSuccess;
}

int removeArea(const std::string& answer, const std::filesystem::path& appFolder, std::ostream& out,
               std::ostream& err) {
    const std::filesystem::path file = appFolder / AreaBaseFileName;
    AreaBase base = AreaBase::load(file);
    // The answer is resolved against the number of entries just loaded; without a position nothing
    // is erased or saved.
    const std::optional<size_t> position = removalPosition(answer, base.entries.size());
    if (!position) {
        writeBatchMessage(err, "no area \"" + answer + "\": " + file.string() + " holds " +
                                   std::to_string(base.entries.size()) +
                                   (base.entries.size() == 1 ? " area" : " areas"));
        return BatchUsageError;
    }
    // A copy, not a reference: the erase below destroys or overwrites this element, and the
    // closing message still needs its old number and name.
    const AreaEntry removed = base.entries[*position];
    base.entries.erase(base.entries.begin() + static_cast<long>(*position));
    // As the window's next save numbers them: the areas after it move up one.
    for (size_t i = 0; i < base.entries.size(); ++i) {
        base.entries[i].displayNumber = static_cast<int>(i) + 1;
    }
    if (const int saved = save(base, file, err); saved != BatchSuccess) {
        return saved;
    }
    out << "removed area " << areaNumberText(removed.displayNumber) << ' ' << removed.record.name
        << '\n';
    return BatchSuccess;
}

}  // namespace

int runAreaCommand(const AreaCommand& command, const std::filesystem::path& appFolder,
                   std::ostream& out, std::ostream& err) {
    if (Status present = appFolderPresent(appFolder); !present.isOk()) {
        writeBatchMessage(err, present.message());
        return BatchUsageError;
    }
    // Listing changes nothing, so it returns before the hold is taken and also works while the
    // folder is in use.
    if (command.kind == AreaCommand::Kind::List) {
        listAreas(AreaBase::load(appFolder / AreaBaseFileName), out);
        return BatchSuccess;
    }
    // Held until the file is saved, so that a second area command meanwhile is refused.
    FolderHold hold;
    if (hold.hold(appFolder) && hold.othersHold()) {
        writeBatchMessage(err, std::string(AppFolderInUseText) + "\n" + appFolder.string());
        return BatchPagesFailed;
    }
    if (command.kind == AreaCommand::Kind::Add) {
        return addArea(command.words, appFolder, out, err);
    }
    return removeArea(command.words[0], appFolder, out, err);
}

}  // namespace kolvane
