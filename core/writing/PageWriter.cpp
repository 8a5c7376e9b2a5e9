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

// Whether list text (and a link target, with `quoteFileName`) writes an ASCII character
// as it is: neither markup nor percent-encoded.
constexpr bool plainInText(unsigned char c, bool quoteFileName) {
    return markupEntity(static_cast<char32_t>(c)).empty() &&
           !(quoteFileName && percentEncodedInLink(c, LinkForm::Markup));
}

template <bool QuoteFileName>
constexpr auto PlainTable = [] {
    std::array<bool, 128> plain{};
    for (size_t c = 0; c < plain.size(); ++c) {
        plain[c] = plainInText(static_cast<unsigned char>(c), QuoteFileName);
    }
    return plain;
}();

// The ASCII characters that are not plain, for the fast look at blocks. NUL is plain,
// so the zeros a block of a text's last bytes is filled up with are never marked.
template <bool QuoteFileName>
constexpr auto SpecialBytes = [] {
    constexpr size_t count = [] {
        size_t n = 0;
        for (unsigned c = 0; c < 128; ++c) {
            n += plainInText(static_cast<unsigned char>(c), QuoteFileName) ? 0 : 1;
        }
        return n;
    }();
    static_assert(plainInText(0, QuoteFileName));
    std::array<char, count> special{};
    size_t n = 0;
    for (unsigned c = 0; c < 128; ++c) {
        if (!plainInText(static_cast<unsigned char>(c), QuoteFileName)) {
            special[n++] = static_cast<char>(c);
        }
    }
    return special;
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
    putListText<false>(ascii);
}

void PageWriter::linkTarget(std::u32string_view fileName) {
    putListText(fileName, true);
}

void PageWriter::linkTarget(std::string_view ascii) {
    putListText<true>(ascii);
}

void PageWriter::linkTargetTwice(std::u32string_view fileName, std::string_view between) {
    linkTarget(fileName);
    markup(between);
    linkTarget(fileName);
}

namespace {

// What an ASCII character that is not plain becomes, in list text and in link targets.
constexpr std::string_view escaped(char32_t c, bool quoteFileName) {
    if (const std::string_view entity = markupEntity(c); !entity.empty()) {
        return entity;
    }
    if (quoteFileName && percentEncodedInLink(static_cast<unsigned char>(c), LinkForm::Markup)) {
        return std::string_view(PercentCodes[c].data(), 3);
    }
    // # ? % in list text: as they are.
    return std::string_view(&AsciiCharacters[c], 1);
}

// The text of an ASCII character that is not plain, padded to a length that is
// stored in one step.
struct EscapedAscii {
    std::array<char, 8> bytes{};
    size_t size = 0;
};

template <bool QuoteFileName>
constexpr auto EscapedTable = [] {
    std::array<EscapedAscii, 128> table{};
    for (size_t c = 0; c < table.size(); ++c) {
        const std::string_view text = escaped(static_cast<char32_t>(c), QuoteFileName);
        std::copy(text.begin(), text.end(), table[c].bytes.begin());
        table[c].size = text.size();
    }
    return table;
}();

// The longest text an ASCII character of list text becomes: "&quot;".
constexpr size_t LongestAsciiText = 6;
static_assert(SliceCharacters * LongestAsciiText + bytescan::active::Width <=
              PageWriter::SmallestBlock);

// ASCII list text written at `out`, which has room for LongestAsciiText bytes for
// each of its bytes and a block more: a block at a time is stored as it stands and
// looked at, and kept up to its first special byte, whose escaped text follows.
// Returns the end of what was written.
template <bool QuoteFileName>
char* writeAsciiText(char* out, std::string_view ascii) {
    using namespace bytescan::active;
    constexpr std::string_view special(SpecialBytes<QuoteFileName>.data(),
                                       SpecialBytes<QuoteFileName>.size());
    const char* in = ascii.data();
    const char* const end = in + ascii.size();
    while (in != end) {
        const size_t take = std::min(Width, static_cast<size_t>(end - in));
        const Block block = take == Width ? load(in) : loadFew(in, take);
        store(out, block);
        const bytescan::Marks marks = equalAny(block, special);
        if (marks == 0) {
            in += take;
            out += take;
            continue;
        }
        const size_t plain = bytescan::firstMarked(marks);
        in += plain;
        out += plain;
        const EscapedAscii& text =
            EscapedTable<QuoteFileName>[static_cast<unsigned char>(*in) & 0x7F];
        std::memcpy(out, text.bytes.data(), text.bytes.size());
        out += text.size;
        ++in;
    }
    return out;
}

}  // namespace

void PageWriter::putListText(std::u32string_view text, bool quoteFileName) {
    const std::array<bool, 128>& plainAscii = quoteFileName ? PlainTable<true> : PlainTable<false>;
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

template <bool QuoteFileName>
void PageWriter::putListText(std::string_view ascii) {
    while (!ascii.empty()) {
        const std::string_view slice = ascii.substr(0, SliceCharacters);
        ascii.remove_prefix(slice.size());
        char* const out = room(slice.size() * LongestAsciiText + bytescan::active::Width);
        used_ += static_cast<size_t>(writeAsciiText<QuoteFileName>(out, slice) - out);
    }
}

void PageWriter::linkTargetTwice(std::string_view ascii, std::string_view between) {
    // Both in the buffer at once, so that the first is there to be copied.
    const size_t most = ascii.size() * LongestAsciiText + bytescan::active::Width;
    if (ascii.size() > SliceCharacters || 2 * most + between.size() > SmallestBlock) {
        linkTarget(ascii);
        markup(between);
        linkTarget(ascii);
        return;
    }
    char* const first = room(2 * most + between.size());
    char* const firstEnd = writeAsciiText<true>(first, ascii);
    const auto length = static_cast<size_t>(firstEnd - first);
    std::memcpy(firstEnd, between.data(), between.size());
    std::memcpy(firstEnd + between.size(), first, length);
    used_ += 2 * length + between.size();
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
    // A blank, a sign and 19 digits, a blank.
    constexpr size_t Longest = 22;
    char* const start = room(Longest);
    char* out = start;
    *out++ = ' ';
    out = std::to_chars(out, start + Longest, value).ptr;
    *out++ = ' ';
    used_ += static_cast<size_t>(out - start);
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
