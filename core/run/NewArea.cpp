/*
 * Asks the operator for a new area's fields, one prompt after the other, and makes a record of the
 * answers.
 */
#include "core/run/NewArea.h"

#include "core/run/Messages.h"
#include "core/settings/AreaNumbers.h"
#include "core/settings/VirtualPath.h"

namespace kolvane {

std::string listFormatAnswer(std::string answer) {
    // Only a whole answer of one such letter changes: "e" becomes "E", while "ext" or an empty
    // answer stays.
    if (answer == "n" || answer == "e" || answer == "l") {
        answer[0] = static_cast<char>(answer[0] - 'a' + 'A');
    }
    return answer;
}

std::optional<AreaRecord> askForNewArea(OperatorInterface& operatorInterface, int number) {
    AreaRecord record;
    record.name = operatorInterface.askText(areaNamePrompt());
    // Nothing else is asked without a name.
    if (record.name.empty()) {
        return std::nullopt;
    }
    record.listPath = operatorInterface.askText(listPathPrompt());
    record.virtualPath = normalizeVirtualPath(operatorInterface.askText(virtualPathPrompt()));
    // Not asked for: it follows from the area's number.
    record.pageFile = areaPageFileName(number);
    record.format = listFormatAnswer(operatorInterface.askText(listFormatPrompt()));
    return record;
}

}  // namespace kolvane
