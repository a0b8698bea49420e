/*
 * Checks MemoryScreen, a grid of cells with a cursor that can be examined without a terminal. Rows
 * and columns count from 1, and each test makes its own screen, often a small one so that edges
 * are near. Put and Fill write at given positions and are clipped to the grid, while PrintLine
 * writes at the cursor, moves it and scrolls. Results are read back as single cells or as the text
 * of a whole row, blanks included.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Row(const MemoryScreen& s, int row) { return s.RowText(row); }

TEST(MemoryScreen, StartsBlankInLightGreyWithAVisibleUnderlineCursor) {
    MemoryScreen s;
    EXPECT_EQ(s.Rows(), 25);
    EXPECT_EQ(s.Columns(), 80);
    EXPECT_EQ(s.At(25, 80), (Cell{' ', 0x07}));
    EXPECT_EQ(s.CursorRow(), 1);
    EXPECT_EQ(s.CursorColumn(), 1);
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_EQ(s.Shape(), CursorShape::Underline);
}

TEST(MemoryScreen, PutWritesBytesAndAttributesAsTheyAre) {
    MemoryScreen s;
    // The hex escape ends before z because z is no hex digit; a letter from a to f there would be
    // taken into the number.
    s.Put(3, 5, "a\x10z", 0x1F);
    EXPECT_EQ(s.At(3, 5), (Cell{'a', 0x1F}));
    EXPECT_EQ(s.At(3, 6), (Cell{0x10, 0x1F}));
    EXPECT_EQ(s.At(3, 8), (Cell{' ', 0x07}));
    // Column 5 is index 4, and the five bytes are one for a, three for the glyph in UTF-8 and one
    // for z.
    EXPECT_EQ(s.RowGlyphs(3).substr(4, 5), "a\u25BAz");
}

TEST(MemoryScreen, PutOfEmptyTextChangesNothing) {
    MemoryScreen s;
    s.Put(1, 1, "", 0x70);
    EXPECT_EQ(s.At(1, 1), (Cell{' ', 0x07}));
}

// Where a text lands when it starts or runs outside the grid.
struct PutCase {
    int row, column;
    std::string text;
    int checkRow, checkColumn;
    char expected;
};

// Where it starts, what, and the cell looked at: "At1_9_abc_Cell2_1".
std::string NameOf(const PutCase& c) {
    return "At" + std::to_string(c.row) + "_" + std::to_string(c.column) + "_" + c.text + "_Cell" +
           std::to_string(c.checkRow) + "_" + std::to_string(c.checkColumn);
}
void PrintTo(const PutCase& c, std::ostream* out) { *out << NameOf(c); }

class PutClipping : public testing::TestWithParam<PutCase> {};

// Each case looks at one cell of a grid of 5 rows and 10 columns. With "abc" at row 1, column 9, a
// and b fill columns 9 and 10 and c lands at row 2, column 1. From row 5 the same overrun has
// nowhere to go, and the blank at row 1, column 1 shows that it does not come round to the top.
TEST_P(PutClipping, ClipsWithoutTouchingOtherCells) {
    const PutCase& c = GetParam();
    MemoryScreen s(5, 10);
    s.Put(c.row, c.column, c.text, 0x1F);
    // A plain char may be signed; the cast keeps a byte from 0x80 up from turning negative in the
    // comparison.
    EXPECT_EQ(s.At(c.checkRow, c.checkColumn).Char, static_cast<std::uint8_t>(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PutClipping,
                         testing::Values(
                             // Runs on into the next row in reading order.
                             PutCase{1, 9, "abc", 2, 1, 'c'},
                             // Stops at the grid's end.
                             PutCase{5, 9, "abcdef", 5, 10, 'b'}, PutCase{5, 9, "abcdef", 1, 1, ' '},
                             // Rows and columns outside write nothing.
                             PutCase{0, 1, "abc", 1, 1, ' '}, PutCase{1, 0, "abc", 1, 1, ' '},
                             PutCase{6, 1, "abc", 5, 1, ' '}, PutCase{2, 11, "abc", 3, 1, ' '}),
                         [](const testing::TestParamInfo<PutCase>& info) { return NameOf(info.param); });

TEST(MemoryScreen, FillCoversTheBoxWithAllBoundsIncluded) {
    MemoryScreen s(5, 10);
    s.Fill(2, 3, 4, 5, '#', 0x70);
    EXPECT_EQ(s.At(2, 3), (Cell{'#', 0x70}));
    EXPECT_EQ(s.At(4, 5), (Cell{'#', 0x70}));
    EXPECT_EQ(s.At(1, 3).Char, ' ');
    EXPECT_EQ(s.At(2, 6).Char, ' ');
    EXPECT_EQ(s.At(5, 5).Char, ' ');
    EXPECT_EQ(Row(s, 3), "  ###     ");
}

TEST(MemoryScreen, FillIsClippedToTheGrid) {
    MemoryScreen s(5, 10);
    s.Fill(-3, -3, 99, 99, '.', 0x1F);
    EXPECT_EQ(Row(s, 1), "..........");
    EXPECT_EQ(Row(s, 5), "..........");
    // Row 3 lies between the reversed bounds, so a Fill that swapped them would leave x there.
    s.Fill(4, 8, 2, 3, 'x', 0x1F);  // an empty box
    EXPECT_EQ(Row(s, 3), "..........");
}

TEST(MemoryScreen, CellsOutsideReadAsBlankAndRowsOutsideAsEmpty) {
    MemoryScreen s(5, 10);
    EXPECT_EQ(s.At(0, 1), (Cell{}));
    EXPECT_EQ(s.At(6, 1), (Cell{}));
    EXPECT_EQ(s.At(1, 11), (Cell{}));
    EXPECT_EQ(Row(s, 0), "");
    EXPECT_EQ(Row(s, 6), "");
}

TEST(MemoryScreen, PrintLineWritesAtTheCursorAndMovesToTheNextRow) {
    MemoryScreen s(3, 10);
    s.PlaceCursor(1, 4);
    s.PrintLine("hi");
    EXPECT_EQ(Row(s, 1), "   hi     ");
    EXPECT_EQ(s.CursorRow(), 2);
    EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(MemoryScreen, PrintLineScrollsAtTheBottom) {
    MemoryScreen s(3, 10);
    s.Put(1, 1, "top", 0x1F);
    s.PlaceCursor(3, 1);
    // The line goes into row 3, then the move to the next row scrolls all up by one: "top" is
    // lost, "one" ends in row 2, and the cursor stays on the blank row 3.
    s.PrintLine("one");
    EXPECT_EQ(Row(s, 1), "          ");
    EXPECT_EQ(Row(s, 2), "one       ");
    EXPECT_EQ(Row(s, 3), "          ");
    EXPECT_EQ(s.CursorRow(), 3);
    s.PrintLine("two");
    EXPECT_EQ(Row(s, 1), "one       ");
    EXPECT_EQ(Row(s, 2), "two       ");
}

TEST(MemoryScreen, PrintLineWrapsALongLine) {
    MemoryScreen s(3, 4);
    // Six characters in four columns fill row 1 and put "ef" in row 2; the end of the line then
    // moves the cursor to row 3, the last, so nothing scrolls yet.
    s.PrintLine("abcdef");
    EXPECT_EQ(Row(s, 1), "abcd");
    EXPECT_EQ(Row(s, 2), "ef  ");
    EXPECT_EQ(s.CursorRow(), 3);
    EXPECT_EQ(s.At(2, 1).Attr, 0x07);
}

TEST(MemoryScreen, CursorStateIsKeptAsSet) {
    MemoryScreen s;
    s.PlaceCursor(25, 80);
    s.SetCursorVisible(false);
    s.SetCursorShape(CursorShape::Half);
    EXPECT_EQ(s.CursorRow(), 25);
    EXPECT_EQ(s.CursorColumn(), 80);
    EXPECT_FALSE(s.CursorVisible());
    EXPECT_EQ(s.Shape(), CursorShape::Half);
    s.Put(1, 1, "x", 0x07);  // writing never moves the cursor
    EXPECT_EQ(s.CursorRow(), 25);
}
}  // namespace
