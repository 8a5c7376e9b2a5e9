// The lines of a list or settings file and the kinds of list lines, worked out from
// the bytes in the plainest way, to check the core's own reading against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kolvane::fuzz {

// Lines end at CR LF, LF or CR; a last line without its end counts. With
// `stopAtCtrlZ`, byte 26 ends the text. A line longer than 64 KiB keeps its first
// 64 KiB, less the start of a UTF-8 sequence that the cut would split.
std::vector<std::string> splitLines(std::string_view bytes, bool stopAtCtrlZ);
// The same for pcfg.dat and gacfg.dat: lines end at LF only, CRs right before it
// belong to the line end, and byte 26 is text.
std::vector<std::string> splitSettingsLines(std::string_view bytes);

// Not a continuation line (31 blanks, " +", " >") and not a blank line ("", " ",
// "   "). The marks are ASCII, so bytes and decoded characters agree.
bool isEntryLine(std::string_view line);

}  // namespace kolvane::fuzz
