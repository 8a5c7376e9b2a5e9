// One file area of the board: five text fields, in the order gacfg.dat stores them.
#pragma once

#include <string>

namespace kolvane {

struct AreaRecord {
    std::string name;
    std::string listPath;
    std::string format;
    std::string virtualPath;
    std::string pageFile;

    bool operator==(const AreaRecord&) const = default;
};

}  // namespace kolvane
