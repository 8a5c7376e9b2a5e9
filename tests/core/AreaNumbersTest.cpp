/*
 * Checks the texts made from an area's number and name, and the way back from them. A table of
 * numbers goes through both directions, so a number put into a display text has to come out of it
 * unchanged. The single checks then settle the edges: an empty name, a text with no number and a
 * name that follows its dash closely.
 */
#include "core/settings/AreaNumbers.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kolvane {
namespace {

class AreaNumberTexts : public testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(AreaNumberTexts, ThreeDigitsWithLeadingZeros) {
    auto [number, text] = GetParam();
    EXPECT_EQ(areaNumberText(number), text);
    // Reading back a fixed three characters would fail for 1000 and 12345, whose texts are longer.
    EXPECT_EQ(areaNumberFromDisplay(areaDisplayText(number, "A")), number);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaNumberTexts,
                         testing::Values(std::make_tuple(1, "001"), std::make_tuple(7, "007"),
                                         std::make_tuple(9, "009"), std::make_tuple(10, "010"),
                                         std::make_tuple(42, "042"), std::make_tuple(99, "099"),
                                         std::make_tuple(100, "100"), std::make_tuple(105, "105"),
                                         std::make_tuple(999, "999"), std::make_tuple(1000, "1000"),
                                         std::make_tuple(12345, "12345")));

TEST(AreaNumbers, DisplayTexts) {
    EXPECT_EQ(areaDisplayText(7, "Utilities"), "007 - Utilities");
    EXPECT_EQ(areaDisplayText(3, ""), "003 - ");
    EXPECT_EQ(areaNameFromDisplay("007 - Utilities"), "Utilities");
    EXPECT_EQ(areaNameFromDisplay("003 - "), "");
    EXPECT_EQ(areaNumberFromDisplay("120 - X"), 120);
    EXPECT_EQ(areaNumberFromDisplay("x"), 0);
    EXPECT_EQ(areaNameFromDisplay("1000 - Past the capacity"), "Past the capacity");
    // With the blank after the dash missing, the name still keeps its first letter.
    EXPECT_EQ(areaNameFromDisplay("1000 -Name"), "Name");
    EXPECT_EQ(areaPageFileName(7), "007.html");
}

}  // namespace
}  // namespace kolvane
