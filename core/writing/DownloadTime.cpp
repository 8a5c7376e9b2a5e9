#include "core/writing/DownloadTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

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

// For a number out of the range of a double (sign taken off): whether it is too
// small rather than too large, from the place of its first digit that is not 0 and
// its exponent. A run of zeros after the point counts as much as a negative exponent.
bool beyondRangeIsTiny(std::string_view number) {
    long long magnitude = 0;  // the power of ten of the first digit that is not 0
    size_t i = 0;
    while (i < number.size() && number[i] == '0') {
        ++i;
    }
    long long wholeDigits = 0;
    while (i < number.size() && isDigit(number[i])) {
        ++i;
        ++wholeDigits;
    }
    if (wholeDigits > 0) {
        magnitude = wholeDigits - 1;
    } else if (i < number.size() && number[i] == '.') {
        ++i;
        long long zeros = 0;
        while (i < number.size() && number[i] == '0') {
            ++i;
            ++zeros;
        }
        magnitude = -zeros - 1;
    }
    const size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos) {
        size_t j = e + 1;
        const bool negative = number[j] == '-';
        j += number[j] == '-' || number[j] == '+' ? 1 : 0;
        // Saturated far beyond any double, so that no digit count overflows it.
        constexpr long long Saturated = 1LL << 40;
        long long exponent = 0;
        for (; j < number.size(); ++j) {
            exponent = std::min(Saturated, exponent * 10 + (number[j] - '0'));
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude < 0;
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
        value = beyondRangeIsTiny(number) ? 0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

// Plain digits between blanks, as nearly every size field holds: the value the whole
// reading below gives them; none for any other field.
template <typename Char>
std::optional<double> plainDigits(std::basic_string_view<Char> field) {
    size_t at = 0;
    while (at < field.size() && field[at] == Char(' ')) {
        ++at;
    }
    const size_t start = at;
    long long whole = 0;
    while (at < field.size() && at - start < 15 && field[at] >= Char('0') &&
           field[at] <= Char('9')) {
        whole = whole * 10 + static_cast<long long>(field[at] - Char('0'));
        ++at;
    }
    if (at == start) {
        return std::nullopt;
    }
    while (at < field.size() && field[at] == Char(' ')) {
        ++at;
    }
    if (at != field.size()) {
        return std::nullopt;
    }
    return static_cast<double>(whole);
}

template <typename Char>
double sizeValueOf(std::basic_string_view<Char> sizeField) {
    if (const std::optional<double> plain = plainDigits(sizeField)) {
        return *plain;
    }
    // A size field holds only a few characters, gathered without allocation; anything
    // beyond ASCII ends the number.
    char ascii[64];
    size_t length = 0;
    std::string longer;
    for (Char c : sizeField) {
        if (c == Char(' ')) {
            continue;
        }
        if (static_cast<char32_t>(c) >= 0x80) {
            break;
        }
        if (length == sizeof ascii) {
            longer.append(ascii, length);
            length = 0;
        }
        ascii[length++] = static_cast<char>(c);
    }
    if (!longer.empty()) {
        longer.append(ascii, length);
        return parseSize(longer);
    }
    return parseSize(std::string_view(ascii, length));
}

// numerator / divisor, halves rounded up.
uint64_t roundedQuotient(uint64_t numerator, uint32_t divisor) {
    uint64_t quotient = numerator / divisor;
    if (2 * (numerator % divisor) >= divisor) {
        ++quotient;
    }
    return quotient;
}

template <uint32_t Divisor>
uint64_t roundedQuotient(uint64_t numerator) {
    return roundedQuotient(numerator, Divisor);
}

// Apart, so that the times with an ASCII mark, nearly all, need no string on their way.
[[gnu::noinline]] char* writeMarkBeyondAscii(char* out, char32_t decimalMark) {
    std::string mark;
    appendUtf8(mark, decimalMark);
    return std::copy(mark.begin(), mark.end(), out);
}

}  // namespace

double sizeValue(std::u32string_view sizeField) {
    return sizeValueOf(sizeField);
}

double sizeValue(std::string_view sizeField) {
    return sizeValueOf(sizeField);
}

std::optional<uint64_t> downloadTenths(double size, uint32_t bytesPerMinute) {
    const double magnitude = std::fabs(size);
    if (!(magnitude < LargestTimedSize)) {
        return std::nullopt;  // NaN as well
    }
    // Nearly every size is a whole number of bytes, whose ten times fits 64 bits (a
    // cast and back rather than std::trunc, which is a call without SSE4.1).
    static_assert(LargestTimedSize * 10 < 0x1p64);
    if (const auto bytes = static_cast<uint64_t>(magnitude);
        static_cast<double>(bytes) == magnitude) {
        const uint64_t numerator = bytes * 10;
        // By the line speeds' divisors as constants, which the compiler divides by with
        // a multiplication: a division each would cost a page's entries more than
        // writing their bytes.
        switch (bytesPerMinute) {
            case LineSpeeds[0].bytesPerMinute:
                return roundedQuotient<LineSpeeds[0].bytesPerMinute>(numerator);
            case LineSpeeds[1].bytesPerMinute:
                return roundedQuotient<LineSpeeds[1].bytesPerMinute>(numerator);
            case LineSpeeds[2].bytesPerMinute:
                return roundedQuotient<LineSpeeds[2].bytesPerMinute>(numerator);
            case LineSpeeds[3].bytesPerMinute:
                return roundedQuotient<LineSpeeds[3].bytesPerMinute>(numerator);
            default:
                return roundedQuotient(numerator, bytesPerMinute);
        }
    }
    // magnitude = mantissa * 2^exponent exactly, with a whole mantissa below 2^53.
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    // tenths = round(10 * mantissa * 2^exponent / bytesPerMinute) in whole numbers;
    // below 2^-64 the quotient is far below a half.
    unsigned __int128 numerator = static_cast<unsigned __int128>(mantissa) * 10;
    unsigned __int128 denominator = bytesPerMinute;
    if (exponent >= 0) {
        numerator <<= exponent;
    } else if (exponent > -64) {
        denominator <<= -exponent;
    } else {
        return 0;
    }
    uint64_t tenths = static_cast<uint64_t>(numerator / denominator);
    if (2 * (numerator % denominator) >= denominator) {
        ++tenths;
    }
    return tenths;
}

std::string downloadTime(double size, uint32_t bytesPerMinute, char32_t decimalMark) {
    char text[DownloadTimeRoom];
    return std::string(text, writeDownloadTime(text, size, bytesPerMinute, decimalMark));
}

std::array<std::optional<uint64_t>, LineSpeeds.size()> lineSpeedTenths(double size) {
    const double magnitude = std::fabs(size);
    const uint64_t bytes = magnitude < LargestTimedSize ? static_cast<uint64_t>(magnitude) : 0;
    if (magnitude < LargestTimedSize && static_cast<double>(bytes) == magnitude) {
        const uint64_t numerator = bytes * 10;
        return {roundedQuotient<LineSpeeds[0].bytesPerMinute>(numerator),
                roundedQuotient<LineSpeeds[1].bytesPerMinute>(numerator),
                roundedQuotient<LineSpeeds[2].bytesPerMinute>(numerator),
                roundedQuotient<LineSpeeds[3].bytesPerMinute>(numerator)};
    }
    std::array<std::optional<uint64_t>, LineSpeeds.size()> tenths;
    for (size_t i = 0; i < LineSpeeds.size(); ++i) {
        tenths[i] = downloadTenths(size, LineSpeeds[i].bytesPerMinute);
    }
    return tenths;
}

char* writeDownloadTime(char* out, double size, uint32_t bytesPerMinute, char32_t decimalMark) {
    return writeDownloadTime(out, downloadTenths(size, bytesPerMinute), size < 0, decimalMark);
}

char* writeDownloadTime(char* out, std::optional<uint64_t> tenths, bool negativeSize,
                        char32_t decimalMark) {
    if (!tenths) {
        return std::copy(UntimedSize.begin(), UntimedSize.end(), out);
    }
    if (negativeSize && *tenths > 0) {
        *out++ = '-';
    }
    // Most times are below a hundred minutes.
    const uint64_t minutes = *tenths / 10;
    if (minutes < 10) {
        *out++ = static_cast<char>('0' + minutes);
    } else if (minutes < 100) {
        *out++ = static_cast<char>('0' + minutes / 10);
        *out++ = static_cast<char>('0' + minutes % 10);
    } else {
        out = std::to_chars(out, out + 20, minutes).ptr;
    }
    if (decimalMark < 0x80) {
        *out++ = static_cast<char>(decimalMark);
    } else {
        out = writeMarkBeyondAscii(out, decimalMark);
    }
    *out++ = static_cast<char>('0' + *tenths % 10);
    return out;
}

}  // namespace kolvane
