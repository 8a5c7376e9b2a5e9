// Any text as a size field: the size read is the number a plain reading of the field
// gives, and every download time is written as "##0.0" and is the exact quotient
// rounded to tenths, halves away from zero; "?" from 1e18 bytes on.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text/TextCodec.h"
#include "core/writing/DownloadTime.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace kolvane;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The field without its blanks, up to the first character beyond ASCII; then the
// longest start of it that is a decimal number, read by the C library.
double plainSizeValue(std::u32string_view field) {
    std::string text;
    for (char32_t c : field) {
        if (c >= 0x80) {
            break;
        }
        if (c != U' ') {
            text.push_back(static_cast<char>(c));
        }
    }
    size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    const size_t digitsStart = end;
    bool digits = false;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
        digits = true;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
            digits = true;
        }
    }
    if (!digits || end == digitsStart) {
        return 0;
    }
    size_t exponent = end;
    if (exponent < text.size() && (text[exponent] == 'e' || text[exponent] == 'E')) {
        ++exponent;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent])) {
                ++exponent;
            }
            end = exponent;
        }
    }
    const std::string number = text.substr(0, end);
    return std::strtod(number.c_str(), nullptr);
}

// |size| * 10 / divisor rounded to a whole number, halves away from zero, worked
// out apart from the program's way: whole part in 64-bit integers, the fraction's
// tenths in long double, which holds 10 times a double's fraction exactly.
static_assert(LDBL_MANT_DIG >= 64);
uint64_t exactTenths(double size, uint32_t divisor) {
    const double magnitude = std::fabs(size);
    const double whole = std::trunc(magnitude);
    const long double fractionTenths = static_cast<long double>(magnitude - whole) * 10;
    const long double fractionWhole = std::floor(fractionTenths);
    const uint64_t numerator =
        static_cast<uint64_t>(whole) * 10 + static_cast<uint64_t>(fractionWhole);
    const bool fractionHalf = fractionTenths - fractionWhole >= 0.5L;
    const uint64_t remainder = numerator % divisor;
    uint64_t tenths = numerator / divisor;
    if (2 * remainder >= divisor || (2 * remainder + 1 == divisor && fractionHalf)) {
        ++tenths;
    }
    return tenths;
}

void checkTime(double size, uint32_t divisor, char32_t mark) {
    const std::string time = downloadTime(size, divisor, mark);
    std::string markText;
    appendUtf8(markText, mark);
    const std::string detail =
        "size " + std::to_string(size) + " / " + std::to_string(divisor) + " gave \"" + time + "\"";

    if (!(std::fabs(size) < 1e18)) {
        FUZZ_CHECK(time == "?", detail);
        return;
    }
    const uint64_t tenths = exactTenths(size, divisor);
    std::string want = (size < 0 && tenths > 0) ? "-" : "";
    want += std::to_string(tenths / 10) + markText + std::to_string(tenths % 10);
    FUZZ_CHECK(time == want, detail + ", want \"" + want + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr char32_t Marks[4] = {U'.', U',', U'\u066B', U'\u2396'};
    const char32_t mark = Marks[data[0] % 4];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::u32string field;
    decodeUtf8(bytes, field);
    const double value = sizeValue(field);
    const double plain = plainSizeValue(field);
    std::string text;
    for (char32_t c : field) {
        appendUtf8(text, c);
    }
    const std::string detail =
        "field \"" + text + "\": " + std::to_string(value) + ", want " + std::to_string(plain);
    FUZZ_CHECK(std::isfinite(value), detail);
    if (std::isinf(plain)) {
        FUZZ_CHECK(std::fabs(value) == DBL_MAX && std::signbit(value) == std::signbit(plain),
                   detail);
    } else if (std::fabs(plain) < DBL_MIN) {
        FUZZ_CHECK(value == 0 || value == plain, detail);
    } else {
        FUZZ_CHECK(value == plain, detail);
    }
    for (const LineSpeed& speed : LineSpeeds) {
        checkTime(value, speed.bytesPerMinute, mark);
    }

    // Any double at all, NaN and infinities included: "?" or the exact time.
    if (bytes.size() >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, bytes.data(), sizeof raw);
        for (const LineSpeed& speed : LineSpeeds) {
            checkTime(raw, speed.bytesPerMinute, mark);
        }
    }
    return 0;
}
