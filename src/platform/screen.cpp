#include "platform/screen.h"

#include <algorithm>

#include "platform/cp437.h"

Screen::Screen(int rows, int columns)
    : rows_(std::max(rows, 0)), columns_(std::max(columns, 0)),
      cells_(static_cast<std::size_t>(rows_) * columns_) {}

bool Screen::Inside(int row, int column) const {
    return row >= 1 && row <= rows_ && column >= 1 && column <= columns_;
}

void Screen::Put(int row, int column, std::string_view cp437Text, std::uint8_t attr) {
    if (row < 1 || column < 1) return;
    long index = static_cast<long>(row - 1) * columns_ + (column - 1);
    // A text that starts past the right edge of a narrow screen stays in its row.
    if (column > columns_) return;
    for (char c : cp437Text) {
        if (index >= static_cast<long>(cells_.size())) break;
        cells_[index++] = Cell{static_cast<std::uint8_t>(c), attr};
    }
}

void Screen::Fill(int top, int left, int bottom, int right, std::uint8_t ch, std::uint8_t attr) {
    top = std::max(top, 1);
    left = std::max(left, 1);
    bottom = std::min(bottom, rows_);
    right = std::min(right, columns_);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            cells_[static_cast<std::size_t>(r - 1) * columns_ + (c - 1)] = Cell{ch, attr};
}

Cell Screen::At(int row, int column) const {
    if (!Inside(row, column)) return Cell{};
    return cells_[static_cast<std::size_t>(row - 1) * columns_ + (column - 1)];
}

std::string Screen::RowText(int row) const {
    std::string text;
    if (row < 1 || row > rows_) return text;
    text.reserve(columns_);
    for (int c = 1; c <= columns_; ++c) text += static_cast<char>(At(row, c).Char);
    return text;
}

void Screen::PlaceCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Screen::SetCursorVisible(bool visible) { cursorVisible_ = visible; }

void Screen::SetCursorShape(CursorShape shape) { cursorShape_ = shape; }

void Screen::PrintLine(std::string_view cp437Text) {
    int row = std::clamp(cursorRow_, 1, std::max(rows_, 1));
    int column = std::clamp(cursorColumn_, 1, std::max(columns_, 1));
    for (char c : cp437Text) {
        if (column > columns_) {
            column = 1;
            row = NextPrintRow(row);
        }
        Put(row, column++, std::string_view(&c, 1), 0x07);
    }
    PlaceCursor(NextPrintRow(row), 1);
}

int Screen::NextPrintRow(int row) {
    if (row < rows_) return row + 1;
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.resize(static_cast<std::size_t>(rows_) * columns_);
    return rows_;
}

void Screen::Resize(int rows, int columns) {
    std::vector<Cell> fresh(static_cast<std::size_t>(std::max(rows, 0)) * std::max(columns, 0));
    for (int r = 1; r <= std::min(rows, rows_); ++r)
        for (int c = 1; c <= std::min(columns, columns_); ++c)
            fresh[static_cast<std::size_t>(r - 1) * columns + (c - 1)] = At(r, c);
    rows_ = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    cells_ = std::move(fresh);
    ++sizeChanges_;
}

std::string MemoryScreen::RowGlyphs(int row) const { return Cp437::ToUtf8(RowText(row)); }
