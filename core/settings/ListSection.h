// Which list a section of lists.ini names: the file its name leads to, taken as the
// run takes a list path of gacfg.dat, so that [lists/a.lst], typed on Linux, is the
// section of the list stored as lists\a.lst.
#pragma once

#include <filesystem>
#include <string_view>

namespace kolvane {

// Whether section `section` is the reading of the list stored as `listPath`.
bool sectionNamesList(std::string_view section, std::string_view listPath,
                      const std::filesystem::path& appFolder);

}  // namespace kolvane
