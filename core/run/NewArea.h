// A new area from the answers to the four prompts of "&Add area".
#pragma once

#include <optional>
#include <string>

#include "core/run/OperatorInterface.h"
#include "core/settings/AreaRecord.h"

namespace kolvane {

// The format answer as stored: only the three lower-case letters are taken up ("e"
// gives "E"); any other answer is stored as typed.
std::string listFormatAnswer(std::string answer);

// Asks for the name, the list path, the virtual path and the format of area `number`.
// A cancelled or empty name asks nothing more and gives none; the virtual path is
// normalised and the page file is the area's own.
std::optional<AreaRecord> askForNewArea(OperatorInterface& operatorInterface, int number);

}  // namespace kolvane
