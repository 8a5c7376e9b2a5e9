/*
 * Checks how a byte total held as a double is written: digits in groups of three, fractions
 * dropped, negative totals as 0, and exponent form from 1e18 on in the cases here.
 */
#include "core/site/AreaTotals.h"

#include <gtest/gtest.h>

#include <string>

namespace kolvane {
namespace {

TEST(AreaTotals, BytesInGroupsOfThreeDigits) {
    struct Case {
        double bytes;
        std::string text;
    };
    const Case cases[] = {
        {0, "0 bytes"},
        {999, "999 bytes"},
        {1000, "1,000 bytes"},
        {1234567.9, "1,234,567 bytes"},  // whole bytes
        {-5, "0 bytes"},
        {123456789012345678.0, "123,456,789,012,345,680 bytes"},  // as the double holds it
        {1e18, "1e+18 bytes"},
        {1e300, "1e+300 bytes"},
    };
    for (const Case& c : cases) {
        // The value is added to a failure's message, as the cases have no names.
        EXPECT_EQ(bytesText(c.bytes), c.text) << c.bytes;
    }
}

}  // namespace
}  // namespace kolvane
