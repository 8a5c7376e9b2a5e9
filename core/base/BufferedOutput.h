// Bytes for a WritableFile gathered in blocks, for files written in many small
// pieces (JSON, XML, text). The first failure sticks.
#pragma once

#include <string>
#include <string_view>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"

namespace kolvane {

class BufferedOutput {
public:
    explicit BufferedOutput(WritableFile& file) : file_(file) { buffer_.reserve(BlockSize); }

    void append(std::string_view bytes) {
        if (buffer_.size() + bytes.size() > BlockSize) {
            static_cast<void>(flush());  // a failure sticks for the last flush()
            // A whole block goes in as it is.
            if (bytes.size() >= BlockSize) {
                if (status_.isOk()) {
                    status_ = file_.append(bytes);
                }
                return;
            }
        }
        buffer_.append(bytes);
    }
    BufferedOutput& operator<<(std::string_view bytes) {
        append(bytes);
        return *this;
    }

    // Hands the buffered bytes to the file; the first failure so far.
    Status flush() {
        if (status_.isOk() && !buffer_.empty()) {
            status_ = file_.append(buffer_);
        }
        buffer_.clear();
        return status_;
    }
    WritableFile& file() { return file_; }

private:
    static constexpr size_t BlockSize = 64 * 1024;

    WritableFile& file_;
    std::string buffer_;
    Status status_ = Status::ok();
};

}  // namespace kolvane
