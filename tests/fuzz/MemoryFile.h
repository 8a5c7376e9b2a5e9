// A page kept in memory: what the core writes, without a disk in between.
#pragma once

#include <string>

#include "core/base/FileSystem.h"

namespace kolvane::fuzz {

class MemoryFile final : public WritableFile {
public:
    Status append(std::string_view bytes) override {
        text.append(bytes);
        return Status::ok();
    }
    Status commit() override { return Status::ok(); }

    std::string text;
};

}  // namespace kolvane::fuzz
