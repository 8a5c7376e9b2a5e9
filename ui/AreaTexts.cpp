/*
 * Builds the wording of the prompts and message boxes as plain values; showing them is left to the
 * caller. Two local helpers supply what the texts share: the title of the prompts for a new area,
 * and the title and stop icon of the error boxes.
 */
#include "ui/AreaTexts.h"

#include <string>

#include "core/base/ProgramVersion.h"

namespace kolvane {
namespace {

TextPrompt createAreaPrompt(std::string text, std::string defaultAnswer) {
    return TextPrompt{std::move(text), CreateAreaTitle, std::move(defaultAnswer)};
}

MessageBox stopMessage(std::string text) {
    MessageBox box;
    box.text = std::move(text);
    box.title = std::string(ApplicationTitle);
    box.icon = MessageIcon::Stop;
    return box;
}

}  // namespace

TextPrompt areaNamePrompt() {
    return createAreaPrompt("Enter a new Area name", "New Area");
}

TextPrompt listPathPrompt() {
    return createAreaPrompt(
        "Enter The phisical path &n filename of the import Files.bbs compatible file:",
        "c:\\files.bbs");
}

TextPrompt virtualPathPrompt() {
    return createAreaPrompt("Give the Virtual path used by your Web-server (e.g. /files/)",
                            "/files/");
}

// The letters asked for are the ones AreaConfigWindow::showArea compares the stored format with.
TextPrompt listFormatPrompt() {
    return createAreaPrompt(
        "Type a 'N' for Normal or an 'E' for Extended Files.bbs or a 'L' for a Files.lst "
        "formated Filelist:",
        "E");
}

// The suggested answer is empty, and AreaConfigWindow::removeArea returns without a change when
// the answer is empty.
TextPrompt removeAreaPrompt(size_t areaCount) {
    return TextPrompt{"Enter the area NUMBER Between 1 and  " + std::to_string(areaCount),
                      "Remove Area", ""};
}

MessageBox areaBaseFullMessage() {
    return stopMessage(AreaBaseFullText);
}

MessageBox areaBaseNotSavedMessage(const Status& failure) {
    return stopMessage(std::string(AreaBaseNotSavedText) + "\n" + failure.message());
}

}  // namespace kolvane
