// Turns the lines of one area's list file into the file entries of its page.
#pragma once

#include <optional>
#include <string>

#include "core/lists/ListFormat.h"
#include "core/text/LineSource.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

enum class LineKind { Continuation, Blank, Entry };

// The fixed line written before every entry and for every blank line; it closes what
// the entry before it left open.
inline constexpr const char* EntryCloserLine = "</center></FONT></B></tr></td></table></table><p>";

struct AreaListing {
    std::string virtualPath;           // put in front of every file name in the links
    std::optional<ListFormat> format;  // none: the whole line is the description
    bool separateArchives = true;
    char32_t decimalMark = U'.';
};

class ListReader {
public:
    // Reads `list` to its end and writes every entry to `page`; returns the number
    // of entries. `lastEntryName` is run state: the name written last, carried over
    // from area to area.
    int writeAreaEntries(LineSource& list, PageWriter& page, const AreaListing& area,
                         std::u32string& lastEntryName);

private:
    template <typename Char>
    void writeLine(std::basic_string_view<Char> line, PageWriter& page, const AreaListing& area,
                   std::u32string& lastEntryName, int& entryCount);

    // Buffers reused from line to line.
    std::string raw_;
    std::u32string line_;
    std::string virtualPath_;  // as the page writes it
};

}  // namespace kolvane
