/*
 * Collects a page in memory as ASCII and hands it to the file in blocks. The public methods differ
 * in how they encode, but each character ends in put(), which empties the buffer once it reaches
 * FlushSize. Write errors are kept in `status_` instead of being returned by each call, so the
 * caller writes the whole page and asks flush() at the end.
 */
#include "PageWriter.h"

#include <charconv>
#include <cstdint>

#include "TextCodec.h"

namespace kolvane {

PageWriter::PageWriter(WritableFile& file) : file_(file) {
    // The buffer is emptied as soon as it reaches this size, so it need not grow beyond the
    // reserve.
    buffer_.reserve(FlushSize);
}

// Text still buffered is dropped: a page is complete only after flush() and commit.
PageWriter::~PageWriter() = default;

void PageWriter::text(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            put(static_cast<char>(byte));
            ++i;
            continue;
        }
        // The operator's texts are rarely beyond ASCII; decode just that stretch.
        size_t end = i;
        // In UTF-8 each byte of a character beyond ASCII is 0x80 or more, so the stretch cannot
        // end inside one. The bytes C3 A9 decode to the single character 233 and come out as
        // "&#233;".
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) {
            ++end;
        }
        decodeUtf8(utf8.substr(i, end - i), scratch_);
        for (char32_t c : scratch_) {
            putCharacterReference(c);
        }
        i = end;
    }
}

void PageWriter::listText(std::u32string_view text) {
    for (char32_t c : text) {
        putListCharacter(c);
    }
}

// In a link # would start a fragment, ? a query and % an escape, so "a#1.zip" is written as
// "a%231.zip".
void PageWriter::linkTarget(std::u32string_view fileName) {
    for (char32_t c : fileName) {
        switch (c) {
            case U'#':
                putText("%23");
                break;
            case U'?':
                putText("%3F");
                break;
            case U'%':
                putText("%25");
                break;
            default:
                putListCharacter(c);
        }
    }
}

void PageWriter::number(long long value) {
    // The longest value, the lowest long long, takes 20 characters with its sign, so to_chars()
    // cannot run out of room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    put(' ');
    putText(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
    put(' ');
}

void PageWriter::endLine() {
    put('\r');
    put('\n');
}

Status PageWriter::flush() {
    flushBuffer();
    return status_;
}

void PageWriter::putText(std::string_view ascii) {
    for (char c : ascii) {
        put(c);
    }
}

void PageWriter::putListCharacter(char32_t c) {
    switch (c) {
        case U'&':
            putText("&amp;");
            break;
        case U'<':
            putText("&lt;");
            break;
        case U'>':
            putText("&gt;");
            break;
        case U'"':
            putText("&quot;");
            break;
        default:
            if (c < 0x80) {
                put(static_cast<char>(c));
            } else {
                putCharacterReference(c);
            }
    }
}

void PageWriter::putCharacterReference(char32_t c) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(c));
    putText("&#");
    putText(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
    put(';');
}

void PageWriter::flushBuffer() {
    // After the first failure nothing more reaches the file.
    if (status_.isOk() && !buffer_.empty()) {
        status_ = file_.append(buffer_);
    }
    // Cleared after a failure too, so the rest of a page that can no longer be written does not
    // pile up in memory.
    buffer_.clear();
}

}  // namespace kolvane
