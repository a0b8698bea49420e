#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shown_text.h"

// One text cell: a Unicode character with the combining marks that join it,
// its width and a colour attribute (PC text-mode layout). A double-width
// character takes two cells: the left one holds it (Width 2), the right one
// is its other half (Width 0) and is drawn with it.
struct Cell {
    char32_t Char = U' ';
    std::uint8_t Attr = 0x07;
    std::uint8_t Width = 1;
    std::array<char32_t, Shown::MaxMarks> Marks{};

    Cell() = default;
    // A code page 437 byte, the program's own glyph set: every byte is a glyph.
    Cell(std::uint8_t cp437, std::uint8_t attr);
    static Cell Of(const Shown::Glyph& glyph, std::uint8_t attr);
    static Cell RightHalf(std::uint8_t attr);
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Half };

// The text screen as a grid of cells, rows and columns counted from 1. Writes
// outside the grid are clipped. Implementations decide how the grid reaches a user.
class Screen {
public:
    Screen(int rows, int columns);
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Counts the changes of size, so a reader of keys can tell one happened.
    int SizeChanges() const { return sizeChanges_; }

    // Writes the bytes from (row, column) on in reading order; clipped at the grid's end.
    void Put(int row, int column, std::string_view cp437Text, std::uint8_t attr);
    // Writes host text (names, paths) as the characters it holds, cut at the
    // row's end; a double-width character that does not fit leaves a blank.
    void PutText(int row, int column, std::string_view hostText, std::uint8_t attr);
    // Writes characters already decoded, cut at the row's end as PutText cuts.
    void PutGlyphs(int row, int column, const std::vector<Shown::Glyph>& glyphs, std::uint8_t attr);
    void Fill(int top, int left, int bottom, int right, std::uint8_t ch, std::uint8_t attr);
    Cell At(int row, int column) const;
    // The characters of one row as code page 437 bytes; '?' for one the page
    // lacks, a blank for the right half of a double-width character.
    std::string RowText(int row) const;

    void PlaceCursor(int row, int column);
    void SetCursorVisible(bool visible);
    void SetCursorShape(CursorShape shape);
    int CursorRow() const { return cursorRow_; }
    int CursorColumn() const { return cursorColumn_; }
    bool CursorVisible() const { return cursorVisible_; }
    CursorShape Shape() const { return cursorShape_; }

    // Writes a line at the cursor as a terminal would on standard output: the
    // cursor ends at the start of the next row, the grid scrolls at the bottom.
    virtual void PrintLine(std::string_view cp437Text);

    // Sends what changed to the user; called before every wait for a key.
    virtual void Flush() {}
    // Hands the terminal to an outside program and takes it back, fully redrawn.
    virtual void Suspend() {}
    virtual void Resume() {}
    // The next flush draws every cell again, whatever the terminal shows now.
    virtual void Repaint() {}

protected:
    // Changes the grid's size, keeping what fits (a window resize).
    void Resize(int rows, int columns);
    const std::vector<Cell>& Cells() const { return cells_; }

private:
    bool Inside(int row, int column) const;
    // Writes one cell; a double-width character it cuts in half loses its
    // other half too, so no half is ever left alone.
    void SetCell(std::size_t index, const Cell& cell);
    // The row below, scrolling the grid up one row at the bottom.
    int NextPrintRow(int row);
    int rows_;
    int columns_;
    std::vector<Cell> cells_;
    int sizeChanges_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    bool cursorVisible_ = true;
    CursorShape cursorShape_ = CursorShape::Underline;
};

// The grid alone, for tests: what the user would see is read back from it.
class MemoryScreen : public Screen {
public:
    explicit MemoryScreen(int rows = 25, int columns = 80) : Screen(rows, columns) {}
    // As a window resize changes it; a test then types Key::Resize.
    void SetSize(int rows, int columns) { Resize(rows, columns); }
    // A row's text as UTF-8 glyphs, for readable test assertions; a
    // double-width character once, as a terminal shows it.
    std::string RowGlyphs(int row) const;
    // Hand-overs to outside programs are counted, so tests can see them.
    void Suspend() override { ++HandOvers; }
    void Resume() override { ++TakeBacks; }
    void Repaint() override { ++Repaints; }
    int HandOvers = 0;
    int TakeBacks = 0;
    int Repaints = 0;
};
