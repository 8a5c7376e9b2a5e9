// Writes the lines of a page as plain ASCII: characters beyond ASCII become decimal
// character references, and every line ends with CR LF. Text from list files is
// escaped, the operator's own texts are not. The first write failure sticks.
#pragma once

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"

namespace kolvane {

class PageWriter {
public:
    // Pages are written in blocks of this size; a run of text longer than half a block
    // goes to the file directly.
    static constexpr size_t BlockSize = 64 * 1024;
    // The least block that takes the longest piece the writer puts in one go.
    static constexpr size_t SmallestBlock = 16 * 1024;

    // A smaller block holds less in memory.
    explicit PageWriter(WritableFile& file, size_t blockSize = BlockSize);
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    ~PageWriter();

    // Fixed markup and the operator's texts (UTF-8), unescaped.
    void text(std::string_view utf8);
    // The program's own fixed markup: ASCII, written as it stands without a look at
    // its characters, since most of a page is made of it.
    void markup(std::string_view ascii) { putAscii(ascii.data(), ascii.size()); }
    void markupLine(std::string_view ascii) {
        markup(ascii);
        endLine();
    }
    // Parts of a page written by other writers, as they stand; when large, in one call
    // to the file.
    void markupPieces(std::span<const std::string_view> pieces);
    // Fixed markup of up to `most` bytes (at most SmallestBlock) made by `write` in the
    // writer's own buffer, without a copy: `write` is handed where the bytes go and
    // returns their end.
    template <typename Write>
    void markupInPlace(size_t most, Write&& write) {
        char* const start = room(most);
        used_ += static_cast<size_t>(write(start) - start);
    }
    // Text cut from a list line: & < > " escaped. The byte form takes ASCII only.
    void listText(std::u32string_view text);
    void listText(std::string_view ascii);
    // A list's file name inside a link target: escaped, and # ? % : / \ percent-encoded,
    // so that the link stays a file in the area's folder on the site's own host.
    void linkTarget(std::u32string_view fileName);
    void linkTarget(std::string_view ascii);
    // The link target of `fileName`, `between` and the same link target again, as an
    // entry's two links to its file take it: the second a copy of the first.
    void linkTargetTwice(std::u32string_view fileName, std::string_view between);
    void linkTargetTwice(std::string_view ascii, std::string_view between);
    // A whole number with one blank before and one after its digits.
    void number(long long value);
    void endLine() { putAscii("\r\n", 2); }
    void line(std::string_view utf8) {
        text(utf8);
        endLine();
    }

    // An operator's text as text() writes it, for writing it again and again with
    // markup().
    static std::string pageText(std::string_view utf8);

    // Bytes written so far, buffered ones included.
    unsigned long long position() const { return handed_ + used_; }

    // Hands the buffered text to the file; returns the first failure so far. Text not
    // flushed when the writer is destroyed is dropped.
    Status flush();
    const Status& status() const { return status_; }

private:
    // Room for `bytes` more bytes in the buffer, flushing it first if needed.
    char* room(size_t bytes);
    void putAscii(const char* data, size_t size) {
        if (size <= blockSize_ - used_) {
            copyAscii(buffer_.get() + used_, data, size);
            used_ += size;
        } else {
            putLongAscii(data, size);
        }
    }
    // Short pieces whose size is known only when they are written (a path, a number)
    // are copied in two moves that may overlap, without a call; those of a fixed size
    // the compiler copies as it sees best.
    static void copyAscii(char* out, const char* data, size_t size) {
        if (size >= 4 && size <= 8) {
            std::memcpy(out, data, 4);
            std::memcpy(out + size - 4, data + size - 4, 4);
        } else if (size > 8 && size <= 16) {
            std::memcpy(out, data, 8);
            std::memcpy(out + size - 8, data + size - 8, 8);
        } else if (size > 16 && size <= 32) {
            std::memcpy(out, data, 16);
            std::memcpy(out + size - 16, data + size - 16, 16);
        } else {
            std::memcpy(out, data, size);
        }
    }
    void putLongAscii(const char* data, size_t size);
    void putCharacterReference(char32_t c);
    // `quoteFileName` adds the percent-encoding of a link target.
    void putListText(std::u32string_view text, bool quoteFileName);
    template <bool QuoteFileName>
    void putListText(std::string_view ascii);
    void flushBuffer();

    WritableFile& file_;
    size_t blockSize_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
    unsigned long long handed_ = 0;  // to the file
    std::u32string scratch_;
    Status status_ = Status::ok();
};

}  // namespace kolvane
