#include "core/writing/PageWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "core/base/MemoryFile.h"
#include "core/text/ByteScan.h"
#include "core/text/TextCodec.h"
#include "core/writing/WebRules.h"

namespace kolvane {
namespace {

// The longest text one character of a list can become: "&#1114111;".
constexpr size_t LongestCharacterText = 10;
// List text is written in slices of this many characters, each with room reserved
// for its longest form.
constexpr size_t SliceCharacters = 1024;
static_assert(SliceCharacters * LongestCharacterText <= PageWriter::SmallestBlock);

// ASCII characters that list text writes as they are.
constexpr auto PlainAscii = [] {
    std::array<bool, 128> plain{};
    for (size_t c = 0; c < plain.size(); ++c) {
        plain[c] = c != '&' && c != '<' && c != '>' && c != '"' && c != '#' && c != '?' && c != '%';
    }
    return plain;
}();

// Those a link target writes as they are: neither markup nor percent-encoded.
constexpr auto PlainInLinkTarget = [] {
    std::array<bool, 128> plain{};
    for (size_t c = 0; c < plain.size(); ++c) {
        plain[c] = markupEntity(static_cast<char32_t>(c)).empty() &&
                   !percentEncodedInLink(static_cast<unsigned char>(c), LinkForm::Markup);
    }
    return plain;
}();

constexpr auto AsciiCharacters = [] {
    std::array<char, 128> characters{};
    for (size_t c = 0; c < characters.size(); ++c) {
        characters[c] = static_cast<char>(c);
    }
    return characters;
}();

// The percent-encoding of each ASCII character, for a link target.
constexpr auto PercentCodes = [] {
    std::array<std::array<char, 3>, 128> codes{};
    constexpr char Hex[] = "0123456789ABCDEF";
    for (size_t c = 0; c < codes.size(); ++c) {
        codes[c] = {'%', Hex[c >> 4], Hex[c & 0xF]};
    }
    return codes;
}();

char* writeAscii(char* out, std::string_view ascii) {
    std::memcpy(out, ascii.data(), ascii.size());
    return out + ascii.size();
}

char* writeCharacterReference(char* out, char32_t c) {
    *out++ = '&';
    *out++ = '#';
    out = std::to_chars(out, out + 8, static_cast<uint32_t>(c)).ptr;
    *out++ = ';';
    return out;
}

}  // namespace

PageWriter::PageWriter(WritableFile& file, size_t blockSize)
    : file_(file),
      blockSize_(std::max(blockSize, SmallestBlock)),
      buffer_(std::make_unique_for_overwrite<char[]>(blockSize_)) {}

// Text still buffered is dropped: a page is complete only after flush() and commit.
PageWriter::~PageWriter() = default;

char* PageWriter::room(size_t bytes) {
    if (used_ + bytes > blockSize_) {
        flushBuffer();
    }
    return buffer_.get() + used_;
}

void PageWriter::putLongAscii(const char* data, size_t size) {
    if (size > blockSize_ / 2) {
        flushBuffer();
        if (status_.isOk()) {
            status_ = file_.append(std::string_view(data, size));
        }
        handed_ += size;
        return;
    }
    std::memcpy(room(size), data, size);
    used_ += size;
}

void PageWriter::markupPieces(std::span<const std::string_view> pieces) {
    size_t size = 0;
    for (const std::string_view piece : pieces) {
        size += piece.size();
    }
    if (size <= blockSize_ / 2) {
        for (const std::string_view piece : pieces) {
            putAscii(piece.data(), piece.size());
        }
        return;
    }
    flushBuffer();
    if (status_.isOk()) {
        status_ = file_.appendPieces(pieces);
    }
    handed_ += size;
}

void PageWriter::text(std::string_view utf8) {
    while (!utf8.empty()) {
        const size_t ascii = asciiPrefixLength(utf8);
        putAscii(utf8.data(), ascii);
        utf8.remove_prefix(ascii);
        if (utf8.empty()) {
            break;
        }
        // The operator's texts are rarely beyond ASCII; decode just that stretch.
        size_t end = 0;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) {
            ++end;
        }
        decodeUtf8(utf8.substr(0, end), scratch_);
        for (char32_t c : scratch_) {
            putCharacterReference(c);
        }
        utf8.remove_prefix(end);
    }
}

void PageWriter::listText(std::u32string_view text) {
    putListText(text, false);
}

void PageWriter::listText(std::string_view ascii) {
    putListText(ascii, false);
}

void PageWriter::linkTarget(std::u32string_view fileName) {
    putListText(fileName, true);
}

void PageWriter::linkTarget(std::string_view ascii) {
    putListText(ascii, true);
}

namespace {

// What an ASCII character that is not plain becomes, in list text and in link targets.
std::string_view escaped(char32_t c, bool quoteFileName) {
    if (const std::string_view entity = markupEntity(c); !entity.empty()) {
        return entity;
    }
    if (quoteFileName && percentEncodedInLink(static_cast<unsigned char>(c), LinkForm::Markup)) {
        return std::string_view(PercentCodes[c].data(), 3);
    }
    // # ? % in list text: as they are.
    return std::string_view(&AsciiCharacters[c], 1);
}

// How many bytes at the start of list text need no escaping, give or take the last
// few: a fast look at a block of bytes at a time for the characters of markup, the only
// ones list text escapes.
size_t plainPrefix(std::string_view ascii) {
    using namespace bytescan::active;
    size_t plain = 0;
    for (; plain + Width <= ascii.size(); plain += Width) {
        const char* const block = ascii.data() + plain;
        if (const bytescan::Marks special = equalAny(block, "&<>\""); special != 0) {
            return plain + bytescan::firstMarked(special);
        }
    }
    return plain;
}

}  // namespace

void PageWriter::putListText(std::u32string_view text, bool quoteFileName) {
    const std::array<bool, 128>& plainAscii = quoteFileName ? PlainInLinkTarget : PlainAscii;
    while (!text.empty()) {
        const std::u32string_view slice = text.substr(0, SliceCharacters);
        text.remove_prefix(slice.size());
        char* out = room(slice.size() * LongestCharacterText);
        char* const start = out;
        for (char32_t c : slice) {
            if (c < 0x80 && plainAscii[c]) {
                *out++ = static_cast<char>(c);
            } else if (c < 0x80) {
                out = writeAscii(out, escaped(c, quoteFileName));
            } else {
                out = writeCharacterReference(out, c);
            }
        }
        used_ += static_cast<size_t>(out - start);
    }
}

void PageWriter::putListText(std::string_view ascii, bool quoteFileName) {
    const std::array<bool, 128>& plainAscii = quoteFileName ? PlainInLinkTarget : PlainAscii;
    while (!ascii.empty()) {
        // File names are short; the fast look is for descriptions.
        size_t plain = quoteFileName ? 0 : plainPrefix(ascii);
        while (plain < ascii.size() &&
               plainAscii[static_cast<unsigned char>(ascii[plain]) & 0x7F]) {
            ++plain;
        }
        putAscii(ascii.data(), plain);
        ascii.remove_prefix(plain);
        if (!ascii.empty()) {
            const std::string_view replacement =
                escaped(static_cast<unsigned char>(ascii.front()), quoteFileName);
            putAscii(replacement.data(), replacement.size());
            ascii.remove_prefix(1);
        }
    }
}

std::string PageWriter::pageText(std::string_view utf8) {
    MemoryFile file;
    {
        PageWriter writer(file);
        writer.text(utf8);
        static_cast<void>(writer.flush());
    }
    return std::move(file.text);
}

void PageWriter::number(long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    put(' ');
    putAscii(digits, static_cast<size_t>(result.ptr - digits));
    put(' ');
}

Status PageWriter::flush() {
    flushBuffer();
    return status_;
}

void PageWriter::putCharacterReference(char32_t c) {
    char* out = room(LongestCharacterText);
    used_ += static_cast<size_t>(writeCharacterReference(out, c) - out);
}

void PageWriter::flushBuffer() {
    // After the first failure nothing more reaches the file.
    if (status_.isOk() && used_ > 0) {
        status_ = file_.append(std::string_view(buffer_.get(), used_));
    }
    handed_ += used_;
    used_ = 0;
}

}  // namespace kolvane
