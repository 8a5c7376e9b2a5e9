// The files the site's extras add beside the pages, by name.
#pragma once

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

}  // namespace kolvane
