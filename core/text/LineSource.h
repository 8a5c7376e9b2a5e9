// Reads a text file line by line into a caller's buffer, so that a long stream of
// lines costs no allocation per line. A line ends at CR LF, LF or CR; a last line
// without its end is read whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Status.h"

namespace kolvane {

class LineSource {
public:
    enum class CtrlZ {
        IsText,       // settings files: byte 26 is an ordinary character
        EndsTheFile,  // list files: byte 26 ends the text, as in a DOS text file
    };

    LineSource() = default;
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;
    ~LineSource();

    // Fails for a missing or unreadable file and for a folder.
    Status open(const std::filesystem::path& path, CtrlZ ctrlZ);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // The next line without its line end; false at the end of the text. A read error
    // counts as the end of the text.
    bool next(std::string& line);

private:
    bool fill();

    int fd_ = -1;
    CtrlZ ctrlZ_ = CtrlZ::IsText;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool atEnd_ = false;
    bool skipLineFeed_ = false;
    // The next LF in the buffer, or end_ when there is none.
    size_t lineFeed_ = 0;
    bool lineFeedKnown_ = false;
};

}  // namespace kolvane
