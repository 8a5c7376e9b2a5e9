// A page kept in memory, for tests of what is written; it can fail from a given
// append on, as a full disk does.
#pragma once

#include <cerrno>
#include <string>

#include "core/base/FileSystem.h"

namespace kolvane::test {

class StringFile final : public WritableFile {
public:
    // -1: never fails.
    explicit StringFile(int failingAppend = -1) : failingAppend_(failingAppend) {}

    Status append(std::string_view bytes) override {
        if (failingAppend_ >= 0 && appends >= failingAppend_) {
            ++appends;
            return Status::fromErrno("page", ENOSPC);
        }
        ++appends;
        text.append(bytes);
        return Status::ok();
    }
    Status commit() override {
        committed = true;
        return Status::ok();
    }

    std::string text;
    int appends = 0;
    bool committed = false;

private:
    int failingAppend_;
};

}  // namespace kolvane::test
