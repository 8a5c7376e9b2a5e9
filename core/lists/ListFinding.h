// What the check of the lists finds: one thing in one list that the pages will get
// wrong or that the sysop will want to know, at the line where it shows.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kolvane {

enum class FindingKind {
    Header,        // an entry line that looks like a header or a title line
    Rule,          // an entry line made of rule characters
    Continuation,  // an entry line that looks like the continuation of the one before
    LongName,      // a name that runs past the name columns
    QuotedName,    // a name in double quotes
    NameWithTab,   // a TAB inside the name columns
    Counter,       // a download counter "[n]" that starts the description
    Layout,        // another layout letter fits the lines better
    Encoding,      // text not valid in the encoding, or likelier in another code page
    MissingFile,   // an entry that names no file in the files folder
    UnlistedFile,  // a file in the files folder that no entry names
    NotAList,      // binary, HTML or prose rather than a file list
    CutLine,       // a line cut at the longest line the reader takes
    Date,          // a date field that cannot be read as a date
    Unreadable,    // the list or its files folder cannot be read
    CaseClash,     // files in the files folder whose names differ only in case
    CtrlZ,         // a byte 26 that ends the list before entries that follow it
    AllMissing,    // no entry finds its file, so every one is "(offline)" or hidden
    Archive,       // archives that give no description, with descriptions = archive
};

// The word of each kind in the check's output, in the order of the enumeration.
inline constexpr std::array<std::string_view, 19> FindingKindNames{
    "header",        "rule",       "continuation", "long-name", "quoted-name",
    "tab-in-name",   "counter",    "layout",       "encoding",  "missing-file",
    "unlisted-file", "not-a-list", "cut-line",     "date",      "unreadable",
    "case-clash",    "ctrl-z",     "all-missing",  "archive"};

inline std::string_view findingKindName(FindingKind kind) {
    return FindingKindNames[static_cast<size_t>(kind)];
}

struct ListFinding {
    int line = 0;  // from 1; 0 for what is about the files folder, not a line
    FindingKind kind = FindingKind::Header;
    std::string text;  // UTF-8

    bool operator==(const ListFinding&) const = default;
};

}  // namespace kolvane
