#include "core/writing/DownloadTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/text/TextCodec.h"

namespace kolvane {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the decimal number at the start of `text`: sign, digits, point and
// fraction, exponent. 0 when there is no digit before the exponent.
size_t numberLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent counts only with at least one digit; "12e" reads as 12.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

}  // namespace

namespace {

double parseSize(std::string_view ascii) {
    const size_t length = numberLength(ascii);
    if (length == 0) {
        return 0;
    }
    std::string_view number(ascii.data(), length);
    // Most fields hold plain digits; those need no general parse.
    if (number.size() <= 15 &&
        std::all_of(number.begin(), number.end(), [](char c) { return isDigit(c); })) {
        long long whole = 0;
        for (char c : number) {
            whole = whole * 10 + (c - '0');
        }
        return static_cast<double>(whole);
    }
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-') {
        number.remove_prefix(1);
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to show reads as 0, too large as the largest size there is.
        const size_t exponent = number.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && number[exponent + 1] == '-';
        value = tiny ? 0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

template <typename Char>
double sizeValueOf(std::basic_string_view<Char> sizeField) {
    // A size field holds only a few characters (no allocation for up to 15); anything
    // beyond ASCII ends the number.
    std::string ascii;
    for (Char c : sizeField) {
        if (c == Char(' ')) {
            continue;
        }
        if (static_cast<char32_t>(c) >= 0x80) {
            break;
        }
        ascii.push_back(static_cast<char>(c));
    }
    return parseSize(ascii);
}

}  // namespace

double sizeValue(std::u32string_view sizeField) {
    return sizeValueOf(sizeField);
}

double sizeValue(std::string_view sizeField) {
    return sizeValueOf(sizeField);
}

std::string downloadTime(double size, double bytesPerMinute, char32_t decimalMark) {
    // Tenths from size * 10 / divisor, so that a quotient that is an exact half stays
    // exact and rounds away from zero.
    double tenths = std::round(size * 10 / bytesPerMinute);
    if (!std::isfinite(size * 10)) {
        tenths = std::round(size / bytesPerMinute * 10);
    }
    std::string text;
    if (!std::isfinite(tenths)) {
        text = "0";
    } else if (std::fabs(tenths) < 9e15) {
        const auto whole = static_cast<long long>(tenths);
        const long long magnitude = whole < 0 ? -whole : whole;
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, magnitude / 10).ptr;
        if (whole < 0) {
            text.push_back('-');
        }
        text.append(digits, end);
        appendUtf8(text, decimalMark);
        text.push_back(static_cast<char>('0' + magnitude % 10));
        return text;
    } else {
        char digits[400];
        const auto end = std::to_chars(digits, digits + sizeof digits, std::trunc(tenths / 10),
                                       std::chars_format::fixed)
                             .ptr;
        text.assign(digits, end);
    }
    appendUtf8(text, decimalMark);
    text.push_back('0');
    return text;
}

}  // namespace kolvane
