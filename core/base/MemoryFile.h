// A file that keeps what is appended to it in memory: for text made by a page writer
// apart from the page it goes into.
#pragma once

#include <string>
#include <string_view>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"

namespace kolvane {

class MemoryFile final : public WritableFile {
public:
    std::string text;

    Status append(std::string_view bytes) override {
        text.append(bytes);
        return Status::ok();
    }
    Status commit() override { return Status::ok(); }
};

}  // namespace kolvane
