// Writes the lines of a page as plain ASCII: characters beyond ASCII become decimal
// character references, and every line ends with CR LF. Text from list files is
// escaped, the operator's own texts are not. The first write failure sticks.
#pragma once

#include <string>
#include <string_view>

#include "FileSystem.h"
#include "Status.h"

namespace kolvane {

class PageWriter {
public:
    explicit PageWriter(WritableFile& file);
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    ~PageWriter();

    // Fixed markup and the operator's texts (UTF-8), unescaped.
    void text(std::string_view utf8);
    // Text cut from a list line: & < > " escaped.
    void listText(std::u32string_view text);
    // A list's file name inside a link target: escaped, and # ? % percent-encoded.
    void linkTarget(std::u32string_view fileName);
    // A whole number with one blank before and one after its digits.
    void number(long long value);
    void endLine();
    void line(std::string_view utf8) {
        text(utf8);
        endLine();
    }

    // Hands the buffered text to the file; returns the first failure so far. Text not
    // flushed when the writer is destroyed is dropped.
    Status flush();
    const Status& status() const { return status_; }

private:
    void put(char c) {
        buffer_.push_back(c);
        if (buffer_.size() >= FlushSize) {
            flushBuffer();
        }
    }
    void putText(std::string_view ascii);
    void putListCharacter(char32_t c);
    void putCharacterReference(char32_t c);
    void flushBuffer();

    static constexpr size_t FlushSize = 64 * 1024;

    WritableFile& file_;
    std::string buffer_;
    std::u32string scratch_;
    Status status_ = Status::ok();
};

}  // namespace kolvane
