// Reads a text file line by line into a caller's buffer, so that a long stream of
// lines costs no allocation per line. A line ends at CR LF, LF or, in a list, CR
// alone; a last line without its end is read whole. A line longer than LongestLine
// is cut there and the rest of it skipped, so that memory stays bounded whatever
// the file holds.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Digest.h"
#include "core/base/Status.h"
#include "core/base/UnclearedBytes.h"

namespace kolvane {

class LineSource {
public:
    enum class CtrlZ {
        IsText,       // settings files: byte 26 is an ordinary character
        EndsTheFile,  // list files: byte 26 ends the text, as in a DOS text file
        Skipped,      // lists read leniently: byte 26 is junk, left out of the text
    };
    enum class LoneCr {
        EndsTheLine,  // list files: CR LF, LF or CR alone end a line
        IsText,       // settings files: CR LF or LF; CRs right before the LF belong to it
    };

    // Far above any real line; the bytes of a line beyond it are skipped.
    static constexpr size_t LongestLine = 64 * 1024;

    LineSource() = default;
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;
    ~LineSource();

    // Fails for a missing or unreadable file, for a folder and for a device (whose
    // text may never end).
    Status open(const std::filesystem::path& path, CtrlZ ctrlZ,
                LoneCr loneCr = LoneCr::EndsTheLine);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // Reads the file again from its first byte through the same descriptor, as open()
    // left it (no digest asked for): a file renamed over it meanwhile is not read. False,
    // and nothing changed, where the file cannot go back (a FIFO).
    bool rewind();

    // The next line without its line end; false at the end of the text. A read error
    // counts as the end of the text. A cut line ends before LongestLine rather than
    // inside a UTF-8 sequence.
    bool next(std::string& line) {
        std::string_view bytes;
        const bool more = next(bytes);
        line.assign(bytes);
        return more;
    }
    // The same line in the source's own buffer, valid until the next call: for a
    // reader that copies it anyway, as it changes it.
    bool next(std::string_view& line);
    // The number of the line last read, from 1.
    size_t lineNumber() const { return lineNumber_; }
    // Whether the line last read was cut at LongestLine.
    bool lineCut() const { return lineCut_; }
    // How many lines were cut since the file was opened.
    size_t cutLineCount() const { return cutLineCount_; }
    // Whether the text ended at a byte 26 (CtrlZ::EndsTheFile), which the file may
    // hold more after.
    bool endedAtCtrlZ() const { return endedAtCtrlZ_; }
    // Goes on past that byte 26, as CtrlZ::Skipped reads: what the end hid, for the
    // check to tell of. Lines go on being numbered.
    void readPastCtrlZ();

    // Every byte read from the file is added to a digest, from the first on: called
    // right after open(). So a page's reading gives the digest of the very bytes it read.
    void digestBytes();
    // Once the lines are read, the digest of every byte of the file as digestOfFile()
    // gives it: what the lines did not reach (after a byte 26 that ended the text) is
    // read for it now, but nothing once the file's end was read. None where a read
    // failed, or no digest was asked for.
    std::optional<DigestValue> bytesDigest();

private:
    // As a file just opened reads it.
    void restart(CtrlZ ctrlZ, LoneCr loneCr);
    bool fill();
    // The first line end at or after `from`, or end_ when the buffer holds none.
    size_t findLineEnd(size_t from);
    // The line that ends at `lineEnd`, in the buffer; moves past its end.
    std::string_view takeLine(size_t lineEnd, bool overlong, bool onlyCrsSkipped);

    int fd_ = -1;
    CtrlZ ctrlZ_ = CtrlZ::IsText;
    CtrlZ openedCtrlZ_ = CtrlZ::IsText;  // readPastCtrlZ() changes ctrlZ_
    LoneCr loneCr_ = LoneCr::EndsTheLine;
    UnclearedBytes buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool atEnd_ = false;
    bool skipLineFeed_ = false;
    // The next LF in the buffer, or end_ when there is none.
    size_t lineFeed_ = 0;
    bool lineFeedKnown_ = false;
    size_t lineNumber_ = 0;
    bool lineCut_ = false;
    size_t cutLineCount_ = 0;
    bool endedAtCtrlZ_ = false;
    // What was read past the byte 26: buffer_[ctrlZAt_ + 1, readEnd_).
    size_t ctrlZAt_ = 0;
    size_t readEnd_ = 0;
    std::unique_ptr<FileBytesDigest> digest_;
    bool readFailed_ = false;
    bool endRead_ = false;  // a read found the file's end
};

}  // namespace kolvane
