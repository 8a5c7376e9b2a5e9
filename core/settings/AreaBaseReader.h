// Reads gacfg.dat record by record, for the run and the index page, which take the
// areas straight from the disk and keep only the current one.
#pragma once

#include <filesystem>
#include <string>

#include "core/settings/AreaRecord.h"
#include "core/text/LineSource.h"

namespace kolvane {

class AreaBaseReader {
public:
    // A missing file reads as an empty area base.
    explicit AreaBaseReader(const std::filesystem::path& file);

    // The next record; fields past the end of the file are empty. False at the end.
    bool next(AreaRecord& record);

private:
    bool readField(std::string& field);

    LineSource source_;
    std::string line_;
    bool ended_ = false;
};

}  // namespace kolvane
