/*
 * Checks the two text helpers of the page layout: CentreText, which pads or cuts a text to the
 * page width, and ReplaceTabs.
 */
#include <gtest/gtest.h>

#include "formatter/page_text.h"

namespace {

// Where the text starts, counted from 1, and that the rest is blank.
size_t StartOf(const std::string& line, std::string_view text) {
    EXPECT_EQ(line.size(), PageWidth);
    const size_t at = line.find(text);
    EXPECT_NE(at, std::string::npos);
    // Blanks out the text found, so that only the padding is left to compare.
    std::string rest = line;
    rest.replace(at, text.size(), std::string(text.size(), ' '));
    EXPECT_EQ(rest, std::string(PageWidth, ' '));
    return at + 1;
}

TEST(PlixCentreText, PlacesTextAtHalfTheSpareWidth) {
    // The start column is half the spare width, rounded down: (80 - 2) / 2 is 39, and for " 10" 77
    // / 2 gives 38.
    EXPECT_EQ(StartOf(CentreText(" 1", 80), " 1"), 39u);
    EXPECT_EQ(StartOf(CentreText(" 10", 80), " 10"), 38u);
    EXPECT_EQ(StartOf(CentreText("Seven c", 80), "Seven c"), 36u);
    const std::string wide(78, 'w');
    EXPECT_EQ(StartOf(CentreText(wide, 80), wide), 1u);
}

TEST(PlixCentreText, EmptyAndOverlongTexts) {
    EXPECT_EQ(CentreText("", 80), std::string(80, ' '));
    const std::string seventyNine(79, 'x');
    // Half of one spare column is 0, yet the text starts in column 1.
    EXPECT_EQ(CentreText(seventyNine, 80), seventyNine + " ");
    const std::string tooLong = std::string(80, 'a') + "tail";
    EXPECT_EQ(CentreText(tooLong, 80), std::string(80, 'a'));
}

TEST(PlixReplaceTabs, EveryTabBecomesTwoBlanks) {
    // A tab gives two blanks whatever its column; there are no tab stops.
    EXPECT_EQ(ReplaceTabs("a\tb\tc"), "a  b  c");
    EXPECT_EQ(ReplaceTabs("\t\t\t"), "      ");
    EXPECT_EQ(ReplaceTabs("\tx"), "  x");
    EXPECT_EQ(ReplaceTabs("none"), "none");
    EXPECT_EQ(ReplaceTabs(""), "");
}

}  // namespace
