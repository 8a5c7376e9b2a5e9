// Small lists whose entries' names have no extension, as a Macintosh board writes them,
// with the prose, titles and rules a person reads as the list's text among them: their
// lines and the names of the entries.
#pragma once

#include <string>
#include <vector>

#include "core/lists/ListFormat.h"
#include "tests/support/FileText.h"

namespace kolvane::test {

struct ExtensionlessList {
    const char* name;
    ListFormat format;
    std::string list;
    std::vector<std::string> entries;  // as the list spells them
};

// `count` entry lines of `pattern`, its `#` the line's number.
inline std::vector<std::string> moreEntries(int count, const std::string& pattern) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = pattern;
        line.replace(line.find('#'), 1, std::to_string(i));
        lines.push_back(line);
    }
    return lines;
}

// The names of entry lines, up to a blank or a colon.
inline std::vector<std::string> entryNames(const std::vector<std::string>& lines) {
    std::vector<std::string> first;
    for (const std::string& line : lines) {
        first.push_back(line.substr(0, line.find_first_of(" :")));
    }
    return first;
}

// Lists have many more entries than lines of prose: eight more of `pattern`.
inline ExtensionlessList withMore(const char* name, ListFormat format,
                                  std::vector<std::string> lines, std::vector<std::string> entries,
                                  const std::string& pattern) {
    const std::vector<std::string> more = moreEntries(8, pattern);
    lines.insert(lines.end(), more.begin(), more.end());
    const std::vector<std::string> moreNames = entryNames(more);
    entries.insert(entries.end(), moreNames.begin(), moreNames.end());
    return {name, format, crlfLines(lines), entries};
}

inline std::vector<ExtensionlessList> extensionlessLists() {
    return {
        // Descriptions in one column, names padded to it or running past it.
        withMore("PaddedToAColumn", ListFormat::Normal,
                 {"Welcome to the Macintosh files of the Example board.",
                  "Please upload your own programs too!",
                  "These files are in: ftp://ftp.example/pub/mac", "Sound Tools", "===========",
                  "SoundMixer2   Mixes four tracks", "QuillPadPro   A notepad with styles",
                  "LongMacName1  A longer name, still padded", "X-=-=-=-=-=-=-=-=-=-X",
                  "10:Utilities", "ZorblatTheGreatGame An arcade game past the column",
                  "TimeKeeper3   A clock for the menu bar", "   and for the desk",
                  "DiskMender    Mends damaged disks"},
                 {"SoundMixer2", "QuillPadPro", "LongMacName1", "ZorblatTheGreatGame",
                  "TimeKeeper3", "DiskMender"},
                 "MacTool#      Another tool"),
        // A download counter after every name, one blank around it.
        withMore("CounterAfterTheName", ListFormat::Normal,
                 {"Welcome to the files of the Example board", "SOUND AND MUSIC",
                  "=========", "SoundMixer2 {  3} Mixes four tracks", "QuillPad {  0} A notepad",
                  "These files are in: ftp://ftp.example/pub/mac", "TimeKeeper3 { 12} A clock"},
                 {"SoundMixer2", "QuillPad", "TimeKeeper3"}, "MacTool# {  1} Another tool"),
        // The size first in each description, one blank after the name.
        withMore("SizeFirst", ListFormat::Normal,
                 {"Welcome to the Mac corner", "These files are in: ftp://ftp.example/pub/mac",
                  "SoundMixer2 1297k Mixes four tracks", "QuillPad 12k A notepad",
                  "X-=-=-=-=-=-=-X", "Games", "Zorblat 300k An arcade game"},
                 {"SoundMixer2", "QuillPad", "Zorblat"}, "MacTool# 20k Another tool"),
        // "name: size: text", names of twelve characters with the colon stuck to them.
        withMore("ColonLayout", ListFormat::Normal,
                 {"Welcome to the Mac files.", "Ask the sysop for more",
                  "LongMacName1: 1297k: A Mac tool", "Short       :   12k: Short one",
                  "10:Utilities", "OtherMacApp2:  300k: Another"},
                 {"LongMacName1", "Short", "OtherMacApp2"}, "MacTool#    :    1k: Another tool"),
    };
}

}  // namespace kolvane::test
