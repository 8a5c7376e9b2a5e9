/*
 * Turns the typed answer into a zero-based position: it reads the leading number, subtracts one,
 * rounds and then checks the range.
 */
#include "core/settings/RemovalAnswer.h"

#include <charconv>
#include <cmath>

namespace kolvane {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double leadingNumber(std::string_view answer) {
    size_t at = 0;
    while (at < answer.size() && (answer[at] == ' ' || answer[at] == '\t')) {
        ++at;
    }
    double sign = 1.0;
    if (at < answer.size() && (answer[at] == '+' || answer[at] == '-')) {
        sign = answer[at] == '-' ? -1.0 : 1.0;
        ++at;
    }
    // The sign stays outside the parsed range, as from_chars takes no leading "+".
    const size_t start = at;
    while (at < answer.size() && isDigit(answer[at])) {
        ++at;
    }
    if (at < answer.size() && answer[at] == '.') {
        ++at;
        while (at < answer.size() && isDigit(answer[at])) {
            ++at;
        }
    }
    double number = 0.0;
    // A lone "." or sign holds no number and leaves 0.
    std::from_chars(answer.data() + start, answer.data() + at, number);
    return sign * number;
}

double roundHalfToEven(double value) {
    // On a tie, halving finds the even neighbour: 1.5 gives 0.75, then 1, then 2, while 0.5 gives
    // 0.
    if (std::abs(value - std::trunc(value)) == 0.5) {
        return 2.0 * std::round(value / 2.0);
    }
    return std::round(value);
}

}  // namespace

std::optional<size_t> removalPosition(std::string_view answer, size_t areaCount) {
    const double position = roundHalfToEven(leadingNumber(answer) - 1.0);
    // Checked before the cast, which is undefined for a double outside the range of size_t.
    if (position < 0.0 || position >= static_cast<double>(areaCount)) {
        return std::nullopt;
    }
    return static_cast<size_t>(position);
}

}  // namespace kolvane
