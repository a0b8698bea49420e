/*
 * Keeps a grid of character cells, addressed by rows and columns from 1, and draws code page 437
 * bytes or host text into it. Put, PutGlyphs and Fill store through SetCell, which keeps
 * double-width characters whole: a cell of width 2 followed by one of width 0. Scrolling and
 * Resize work on the cells directly. The cursor is only recorded; PrintLine starts from it and
 * moves it.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/utf8.h"

// Byte 0 shows blank as 32 does, but stays 0, so a row reads back as written.
Cell::Cell(std::uint8_t cp437, std::uint8_t attr)
    : Char(cp437 == 0 ? 0 : Cp437::ToUnicode(cp437)), Attr(attr) {}

Cell Cell::Of(const Shown::Glyph& glyph, std::uint8_t attr) {
    Cell cell;
    cell.Char = glyph.Char;
    cell.Attr = attr;
    cell.Width = static_cast<std::uint8_t>(glyph.Width);
    cell.Marks = glyph.Marks;
    return cell;
}

// The second column of a double-width character, known by its width 0: RowText gives a space for
// it and RowGlyphs skips it.
Cell Cell::RightHalf(std::uint8_t attr) {
    Cell cell;
    cell.Attr = attr;
    cell.Width = 0;
    return cell;
}

Screen::Screen(int rows, int columns)
    : rows_(std::max(rows, 0)), columns_(std::max(columns, 0)),
      cells_(static_cast<std::size_t>(rows_) * columns_) {}

bool Screen::Inside(int row, int column) const {
    return row >= 1 && row <= rows_ && column >= 1 && column <= columns_;
}

void Screen::SetCell(std::size_t index, const Cell& cell) {
    Cell& old = cells_[index];
    std::size_t column = index % static_cast<std::size_t>(columns_);
    // Overwriting a right half leaves its left half alone, so that becomes a space in its own
    // attribute: with a pair in columns 5 and 6, an 'x' at 6 blanks 5. A new right half is exempt,
    // as PutGlyphs has just written its left half there.
    if (old.Width == 0 && cell.Width != 0 && column > 0) {
        Cell& left = cells_[index - 1];
        left = Cell(' ', left.Attr);
    }
    // The other way round, an 'x' at 5 blanks the right half left over at 6. A new cell of width 2
    // skips this, since its own right half follows.
    if (old.Width == 2 && cell.Width != 2 && column + 1 < static_cast<std::size_t>(columns_)) {
        Cell& right = cells_[index + 1];
        right = Cell(' ', right.Attr);
    }
    old = cell;
}

void Screen::Put(int row, int column, std::string_view cp437Text, std::uint8_t attr) {
    if (row < 1 || column < 1) return;
    // The index runs on through the grid, so text that reaches the right edge continues in the
    // next row: with 80 columns, three characters from row 1, column 79 end in row 2, column 1.
    long index = static_cast<long>(row - 1) * columns_ + (column - 1);
    // A text that starts past the right edge of a narrow screen stays in its row.
    if (column > columns_) return;
    for (char c : cp437Text) {
        if (index >= static_cast<long>(cells_.size())) break;
        SetCell(static_cast<std::size_t>(index++), Cell(static_cast<std::uint8_t>(c), attr));
    }
}

void Screen::PutText(int row, int column, std::string_view hostText, std::uint8_t attr) {
    if (!Inside(row, column)) return;
    PutGlyphs(row, column, Shown::Glyphs(hostText), attr);
}

void Screen::PutGlyphs(int row, int column, const std::vector<Shown::Glyph>& glyphs, std::uint8_t attr) {
    if (!Inside(row, column)) return;
    std::size_t rowStart = static_cast<std::size_t>(row - 1) * columns_;
    int at = column;
    for (const Shown::Glyph& glyph : glyphs) {
        if (at > columns_) break;
        // A double-width glyph does not fit in the last column: at 80 of 80 it would reach 80 + 2
        // - 1 = 81, so a space takes its place and the text ends.
        if (at + glyph.Width - 1 > columns_) {
            SetCell(rowStart + (at - 1), Cell(' ', attr));
            break;
        }
        SetCell(rowStart + (at - 1), Cell::Of(glyph, attr));
        if (glyph.Width == 2) SetCell(rowStart + at, Cell::RightHalf(attr));
        at += glyph.Width;
    }
}

void Screen::Fill(int top, int left, int bottom, int right, std::uint8_t ch, std::uint8_t attr) {
    // Clamping cuts the rectangle to the screen; one wholly outside ends with its bounds crossed,
    // and the loops do not run.
    top = std::max(top, 1);
    left = std::max(left, 1);
    bottom = std::min(bottom, rows_);
    right = std::min(right, columns_);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            SetCell(static_cast<std::size_t>(r - 1) * columns_ + (c - 1), Cell(ch, attr));
}

Cell Screen::At(int row, int column) const {
    if (!Inside(row, column)) return Cell{};
    return cells_[static_cast<std::size_t>(row - 1) * columns_ + (column - 1)];
}

// Gives one byte for each column, so the byte at c - 1 belongs to column c even after double-width
// characters.
std::string Screen::RowText(int row) const {
    std::string text;
    if (row < 1 || row > rows_) return text;
    text.reserve(columns_);
    for (int c = 1; c <= columns_; ++c) {
        Cell cell = At(row, c);
        std::uint8_t byte = cell.Width == 0 ? ' ' : Cp437::GlyphByte(cell.Char);
        // A cell holding 0 reads back as byte 0; a character for which GlyphByte gives 0 becomes
        // '?'.
        text += static_cast<char>(byte == 0 && cell.Char != 0 ? '?' : byte);
    }
    return text;
}

void Screen::PlaceCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Screen::SetCursorVisible(bool visible) { cursorVisible_ = visible; }

void Screen::SetCursorShape(CursorShape shape) { cursorShape_ = shape; }

void Screen::PrintLine(std::string_view cp437Text) {
    // PlaceCursor stores positions unchecked, so they are brought into range here. The inner max
    // keeps the upper bound from falling below 1, which std::clamp does not allow.
    int row = std::clamp(cursorRow_, 1, std::max(rows_, 1));
    int column = std::clamp(cursorColumn_, 1, std::max(columns_, 1));
    for (char c : cp437Text) {
        // Wrapping waits for the next character, so 80 characters from column 1 of 80 fill one row
        // without an empty one after it.
        if (column > columns_) {
            column = 1;
            row = NextPrintRow(row);
        }
        Put(row, column++, std::string_view(&c, 1), 0x07);
    }
    PlaceCursor(NextPrintRow(row), 1);
}

// On the last row the top row's cells are dropped and default ones added at the end, so the text
// moves up and printing stays on that row.
int Screen::NextPrintRow(int row) {
    if (row < rows_) return row + 1;
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.resize(static_cast<std::size_t>(rows_) * columns_);
    return rows_;
}

void Screen::Resize(int rows, int columns) {
    // Cells are copied by row and column because a new width shifts the indexes: row 2, column 1
    // goes from index 80 to 100 when 80 columns become 100.
    std::vector<Cell> fresh(static_cast<std::size_t>(std::max(rows, 0)) * std::max(columns, 0));
    for (int r = 1; r <= std::min(rows, rows_); ++r)
        for (int c = 1; c <= std::min(columns, columns_); ++c)
            fresh[static_cast<std::size_t>(r - 1) * columns + (c - 1)] = At(r, c);
    // A double-width character cut by the new right edge would be half a character.
    if (columns > 0)
        for (int r = 1; r <= std::min(rows, rows_); ++r) {
            Cell& last = fresh[static_cast<std::size_t>(r) * columns - 1];
            if (last.Width == 2) last = Cell(' ', last.Attr);
        }
    // The sizes change only after the copy, since At finds the old cells by the old sizes.
    rows_ = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    cells_ = std::move(fresh);
    ++sizeChanges_;
}

std::string MemoryScreen::RowGlyphs(int row) const {
    std::string text;
    for (int c = 1; c <= Columns(); ++c) {
        Cell cell = At(row, c);
        // The left half already gave the whole character, so a row with double-width characters
        // yields fewer glyphs than columns.
        if (cell.Width == 0) continue;
        Utf8::Append(text, cell.Char == 0 ? U' ' : cell.Char);
        for (char32_t mark : cell.Marks)
            if (mark != 0) Utf8::Append(text, mark);
    }
    return text;
}
