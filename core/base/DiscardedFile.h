// A file that keeps nothing: for a page left as it is on disk whose entries the run
// still reads for the site's extras.
#pragma once

#include <span>
#include <string_view>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"

namespace kolvane {

class DiscardedFile final : public WritableFile {
public:
    Status append(std::string_view) override { return Status::ok(); }
    Status appendPieces(std::span<const std::string_view>) override { return Status::ok(); }
    Status appendFile(int, unsigned long long, unsigned long long) override { return Status::ok(); }
    Status commit() override { return Status::ok(); }
};

}  // namespace kolvane
