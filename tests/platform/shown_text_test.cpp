#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace {
struct WidthCase {
    const char* what;
    std::string text;
    int width;
    std::string shown;  // as UTF-8
};

class ShownWidths : public testing::TestWithParam<WidthCase> {};

TEST_P(ShownWidths, CountColumnsAndShowOnlyPrintableCharacters) {
    const WidthCase& c = GetParam();
    EXPECT_EQ(Shown::Width(c.text), c.width) << c.what;
    EXPECT_EQ(Shown::Safe(c.text), c.shown) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownWidths,
    testing::Values(WidthCase{"ascii", "readme.txt", 10, "readme.txt"},
                    WidthCase{"cyrillic", "Привет", 6, "Привет"},
                    WidthCase{"cjk", "日本語", 6, "日本語"},
                    WidthCase{"emoji", "\U0001F600.txt", 6, "\U0001F600.txt"},
                    // NFD: the accent joins the e, one column for both.
                    WidthCase{"combining", "cafe\u0301", 4, "cafe\u0301"},
                    WidthCase{"a mark with nothing before it is left out", "\u0301a", 1, "a"},
                    // Bytes that are no UTF-8 show as their code page 437 glyphs.
                    WidthCase{"latin-1", "caf\xE9", 4, "caf\u0398"},
                    WidthCase{"cut sequence", "a\xE6\x97", 3, "a\u00B5\u00F9"},
                    // Controls never reach a terminal: C0, DEL and C1 become '?'.
                    WidthCase{"c0", "a\x1b[2J\x07", 6, "a?[2J?"},
                    WidthCase{"del and c1", "x\x7f\xC2\x85", 3, "x??"}),
    [](const testing::TestParamInfo<WidthCase>& info) { return std::to_string(info.index); });

TEST(ScreenCells, DoubleWidthCharactersTakeTwoCells) {
    MemoryScreen s(3, 10);
    s.PutText(1, 1, "日本x", 0x1F);
    EXPECT_EQ(s.At(1, 1).Char, U'日');
    EXPECT_EQ(s.At(1, 1).Width, 2);
    EXPECT_EQ(s.At(1, 2).Width, 0);
    EXPECT_EQ(s.At(1, 3).Char, U'本');
    EXPECT_EQ(s.At(1, 5).Char, U'x');
    EXPECT_EQ(s.RowGlyphs(1), "日本x     ");
}

TEST(ScreenCells, CombiningMarksJoinTheCellBefore) {
    MemoryScreen s(1, 6);
    s.PutText(1, 1, "e\u0301z", 0x07);
    EXPECT_EQ(s.At(1, 1).Char, U'e');
    EXPECT_EQ(s.At(1, 1).Marks[0], U'\u0301');
    EXPECT_EQ(s.At(1, 2).Char, U'z');
}

// Half a double-width character is never left on the screen.
TEST(ScreenCells, WritingOverHalfACharacterBlanksItsOtherHalf) {
    MemoryScreen s(2, 10);
    s.PutText(1, 1, "日本", 0x1F);
    s.Put(1, 2, "a", 0x1F);  // the right half of 日
    s.Put(1, 3, "b", 0x1F);  // the left half of 本
    EXPECT_EQ(s.RowGlyphs(1), " ab       ");
    s.PutText(2, 4, "語", 0x1F);
    s.Fill(2, 5, 2, 5, ' ', 0x1F);
    EXPECT_EQ(s.RowGlyphs(2), std::string(10, ' '));
}

TEST(ScreenCells, ADoubleWidthCharacterIsNeverCutAtTheRowsEnd) {
    MemoryScreen s(2, 5);
    s.PutText(1, 4, "a日", 0x1F);
    EXPECT_EQ(s.RowGlyphs(1), "   a ");
    EXPECT_EQ(s.At(1, 5).Width, 1);
    EXPECT_EQ(s.RowGlyphs(2), "     ");  // nothing ran on into the next row
}

// The program's own bytes stay code page 437 glyphs, and read back as bytes.
TEST(ScreenCells, CodePageBytesAndHostTextMeetInOneRow) {
    MemoryScreen s(1, 8);
    s.Put(1, 1, "\x10\xb3", 0x1F);
    s.PutText(1, 3, "\x10\xb3", 0x1F);
    EXPECT_EQ(s.RowGlyphs(1), "\u25BA\u2502?\u2502    ");
    EXPECT_EQ(s.RowText(1), "\x10\xb3?\xb3    ");
}
}  // namespace
