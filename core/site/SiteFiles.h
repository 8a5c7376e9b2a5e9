// The files the site's extras add beside the pages, written at the end of a run from
// the collections of all areas in area order. Each replaces an earlier file of its
// name only when complete.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/site/AreaCollection.h"
#include "core/site/PageFrame.h"

namespace kolvane {

inline constexpr const char* NewFilesPageFileName = "newfiles.html";
inline constexpr const char* FilesJsonFileName = "files.json";
inline constexpr const char* NewFilesFeedFileName = "newfiles.atom";
inline constexpr const char* SearchIndexFileName = "searchindex.txt";
inline constexpr const char* SearchScriptFileName = "search.js";
// All of them, whichever extras a run writes: the next run removes what a killed one
// left of any.
inline constexpr const char* SiteFileNames[] = {NewFilesPageFileName, FilesJsonFileName,
                                                NewFilesFeedFileName, SearchIndexFileName,
                                                SearchScriptFileName};

// What the files say of the board and the run.
struct SiteFacts {
    std::string siteName;
    std::string siteUrl;  // absolute links and ids in the feed where it names a web site
    std::string webmasterEmail;
    CalendarDate today;
    int newFilesDays = 0;
};

// newfiles.html lists at most this many new files, newfiles.atom this many; each the
// newest of them.
inline constexpr size_t NewFilesPageLimit = 2000;
inline constexpr size_t NewFilesFeedLimit = 200;

// newfiles.html in the look of the area pages: the new files of `newest` (newest
// first, NewestFiles' order) by area, newest first in each, each linked to its file and
// to its entry on the area page; the number of all new files of `areas`, and where
// more are new than `newest` holds, that the area pages list them.
Status writeNewFilesPage(const std::filesystem::path& file, const PageFrame& frame,
                         const SiteFacts& facts, const std::vector<const AreaCollection*>& areas,
                         const std::vector<NewFile>& newest, FileSystem& fileSystem);

// files.json: every area and entry. Its head, each area's head before the area's
// entries (`FilesJsonEntryStart` before each but the first), the area's tail, and the end.
std::string filesJsonHead(const SiteFacts& facts);
std::string filesJsonAreaHead(const AreaCollection& area);
inline constexpr const char* FilesJsonAreaTail = "]}";
inline constexpr const char* FilesJsonEnd = "\n  ]\n}\n";

// newfiles.atom: an Atom feed (RFC 4287) of the first NewFilesFeedLimit files of
// `newest`, in its order; of each the entry feedEntry() made. Every link and id starts
// with what feedLinks() has.
struct FeedLinks {
    std::string base;  // of absolute links, empty for links relative to the feed
    std::string tag;   // of ids
};
FeedLinks feedLinks(const SiteFacts& facts);
std::string feedEntry(const FeedLinks& links, const AreaCollection& area, const NewFile& file);
Status writeNewFilesFeed(const std::filesystem::path& file, const SiteFacts& facts,
                         const std::vector<const AreaCollection*>& areas,
                         const std::vector<NewFile>& newest, FileSystem& fileSystem);

// searchindex.txt, the index the search field of the index page loads:
//   kolvane-search 1
//   a <TAB> area page <TAB> area name          begins an area
//   entry number <TAB> file name <TAB> words   one entry of the area above
inline constexpr const char* SearchIndexHead = "kolvane-search 1\n";
std::string searchAreaHead(const AreaCollection& area);
// search.js, the script of the search field.
Status writeSearchScript(const std::filesystem::path& file, FileSystem& fileSystem);

}  // namespace kolvane
