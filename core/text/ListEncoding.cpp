/*
 * Decodes a list's lines to UTF-32, by TextCodec's decoders or, for the other code pages, by the C
 * library's iconv. The converter is opened once, when the decoder is made, and reset at the start
 * of each line that uses it. Where it cannot be opened the decoder still works, ASCII only, so
 * findConverter lets a caller ask beforehand. decode() changes the converter and lastRead_, so one
 * decoder cannot serve two threads at once.
 */
#include "core/text/ListEncoding.h"

#include <iconv.h>

#include <bit>
#include <cerrno>

#include "core/text/TextCodec.h"
#include "core/text/WesternPages.h"

namespace kolvane {
namespace {

// The system converter's name of each code page it decodes for us; CP437, UTF-8 and
// the automatic choice have their own decoders.
const char* converterName(ListEncoding encoding) {
    switch (encoding) {
        case ListEncoding::Cp850:
            return "CP850";
        case ListEncoding::Cp866:
            return "CP866";
        case ListEncoding::Cp1251:
            return "CP1251";
        case ListEncoding::Koi8R:
            return "KOI8-R";
        case ListEncoding::Latin1:
            return "ISO-8859-1";
        case ListEncoding::Auto:
        case ListEncoding::Cp437:
        case ListEncoding::Utf8:
        case ListEncoding::Guess:
            break;
    }
    return nullptr;
}

// The byte order is named so that iconv writes values a char32_t holds as they are, with no byte
// order mark taking a place in the output.
constexpr const char* Utf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
constexpr char32_t Replacement = 0xFFFD;

}  // namespace

Status findConverter(ListEncoding encoding) {
    const char* name = converterName(encoding);
    if (name == nullptr) {
        return Status::ok();
    }
    iconv_t converter = iconv_open(Utf32, name);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return Status::fromErrno(name, errno);
    }
    iconv_close(converter);
    return Status::ok();
}

std::string undecodableListText(const std::string& list, const Status& failure) {
    return "the list " + list + " cannot be decoded: the C library has no converter from " +
           failure.what() + ": " + failure.reason();
}

ListLineDecoder::ListLineDecoder(ListEncoding encoding, bool westernByLine)
    : encoding_(encoding),
      westernByLine_(westernByLine && isWesternPage(encoding)),
      lastRead_(encoding) {
    // The failure value -1 is not stored: converter_ stays null, which is what decode() and the
    // destructor test for.
    if (const char* name = converterName(encoding)) {
        if (iconv_t converter = iconv_open(Utf32, name);
            converter != reinterpret_cast<iconv_t>(-1)) {
            converter_ = converter;
        }
    }
}

ListLineDecoder::~ListLineDecoder() {
    if (converter_ != nullptr) {
        iconv_close(static_cast<iconv_t>(converter_));
    }
}

void ListLineDecoder::decode(std::string_view bytes, std::u32string& out) {
    if (westernByLine_) {
        // UTF-8 comes first because its check is strict: a lone E9 before a space fails it, and
        // the whole line then goes to a single-byte page.
        if (isValidUtf8(bytes)) {
            lastRead_ = ListEncoding::Utf8;
            decodeUtf8Replacing(bytes, out);
        } else {
            lastRead_ = westernPageOfLine(bytes, encoding_);
            decodeSingleByte(bytes, highHalfOf(lastRead_), out);
        }
        return;
    }
    switch (encoding_) {
        case ListEncoding::Auto:
        case ListEncoding::Guess:
            decodeListLine(bytes, out);
            return;
        case ListEncoding::Cp437:
            decodeCp437(bytes, out);
            return;
        case ListEncoding::Utf8:
            decodeUtf8Replacing(bytes, out);
            return;
        default:
            break;
    }
    // Every code page here takes one byte per character.
    out.resize(bytes.size());
    if (converter_ == nullptr) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            out[i] = byte < 0x80 ? byte : Replacement;
        }
        return;
    }
    auto converter = static_cast<iconv_t>(converter_);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* to = reinterpret_cast<char*>(out.data());
    size_t toLeft = out.size() * sizeof(char32_t);
    // iconv stops at a byte it cannot convert, with `in` on that byte. For five bytes with the
    // third unassigned, the first call writes two characters, U+FFFD takes the third place, and
    // the next call writes the last two. Each byte left has its four bytes of output left, so the
    // replacement fits.
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<size_t>(-1)) {
            break;
        }
        if (errno != EILSEQ && errno != EINVAL) {
            break;
        }
        // An unassigned byte.
        *reinterpret_cast<char32_t*>(to) = Replacement;
        to += sizeof(char32_t);
        toLeft -= sizeof(char32_t);
        ++in;
        --inLeft;
    }
    // Cuts off the places not written, which are left when the loop ends on another error; after a
    // full conversion toLeft is 0.
    out.resize(out.size() - toLeft / sizeof(char32_t));
}

}  // namespace kolvane
