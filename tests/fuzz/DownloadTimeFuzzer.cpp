// Any text as a size field: the size read is the number a plain reading of the field
// gives, and every download time is written as "##0.0" and is the quotient rounded
// to tenths, exact halves away from zero.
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

void checkTime(double size, double divisor, char32_t mark) {
    const std::string time = downloadTime(size, divisor, mark);
    std::string markText;
    appendUtf8(markText, mark);
    const std::string detail =
        "size " + std::to_string(size) + " / " + std::to_string(divisor) + " gave \"" + time + "\"";

    std::string_view rest = time;
    const bool negative = rest.starts_with('-');
    rest.remove_prefix(negative ? 1 : 0);
    size_t whole = 0;
    while (whole < rest.size() && isDigit(rest[whole])) {
        ++whole;
    }
    FUZZ_CHECK(whole > 0 && rest.substr(whole, markText.size()) == markText &&
                   rest.size() == whole + markText.size() + 1 && isDigit(rest.back()),
               "not ##0.0: " + detail);
    FUZZ_CHECK(whole == 1 || rest[0] != '0', "a leading zero: " + detail);

    if (!std::isfinite(size)) {
        return;
    }
    const std::string digits = std::string(rest.substr(0, whole)) + "." + rest.back();
    const double shownValue = (negative ? -1 : 1) * std::strtod(digits.c_str(), nullptr);
    if (std::fabs(size) <= 1e12 && size == std::trunc(size)) {
        // Whole sizes: the rounding worked out exactly in integers.
        const auto tenthsTimesDivisor = static_cast<uint64_t>(std::fabs(size)) * 10;
        const auto bytesPerMinute = static_cast<uint64_t>(divisor);
        uint64_t tenths = tenthsTimesDivisor / bytesPerMinute;
        if (2 * (tenthsTimesDivisor % bytesPerMinute) >= bytesPerMinute) {
            ++tenths;
        }
        std::string want = (size < 0 && tenths > 0) ? "-" : "";
        want += std::to_string(tenths / 10) + markText + std::to_string(tenths % 10);
        FUZZ_CHECK(time == want, detail + ", want \"" + want + "\"");
        return;
    }
    const double quotient = size / divisor;
    if (std::fabs(quotient) < 1e15) {
        FUZZ_CHECK(std::fabs(shownValue - quotient) <= 0.05 + 1e-9 * std::fabs(quotient), detail);
    } else {
        FUZZ_CHECK(std::fabs(shownValue - quotient) <= 1e-9 * std::fabs(quotient), detail);
    }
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
    for (double divisor : DownloadDivisors) {
        checkTime(value, divisor, mark);
    }

    // Any double at all, NaN and infinities included, is still written as ##0.0.
    if (bytes.size() >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, bytes.data(), sizeof raw);
        for (double divisor : DownloadDivisors) {
            checkTime(raw, divisor, mark);
        }
    }
    return 0;
}
