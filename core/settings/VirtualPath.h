// The operator's answer to the virtual-path prompt made into a web path.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// "\" counts as "/", a ":" drops everything before it, and the result ends with "/":
// "e:\bbs\files" gives "/bbs/files/".
std::string normalizeVirtualPath(std::string_view answer);

}  // namespace kolvane
