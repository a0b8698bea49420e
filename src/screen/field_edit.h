#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// One line of text being edited in a field of a few cells. The text may be far
// longer than the cells: they show a window onto it that follows the cursor.
// The text is code page 437, one byte a cell; its limit counts the bytes it
// takes as host (UTF-8) text, as Linux counts a path, and a character either
// fits whole or stays out.
struct FieldEdit {
    std::string Text;
    std::string Initial;
    std::size_t Limit = 0;
    std::size_t Cursor = 0;  // 0 to Text.size(): the position after the end appends
    std::size_t First = 0;   // the character in the field's first cell
    bool Insert = false;
};

// A fresh edit of `initial`, cut to the limit.
FieldEdit StartEdit(std::string_view initial, std::size_t limit);
// Acts on one key; returns 0 while the edit goes on, otherwise the key that ends it.
int EditKey(FieldEdit& f, int key);
// Puts pasted text in at the cursor, without its controls and line breaks, as
// far as the limit allows.
void InsertPasted(FieldEdit& f, std::string_view pasted);
// Scrolls the window so the cursor's cell is one of the `width` cells.
void KeepCursorShown(FieldEdit& f, int width);
// The `width` cells as the window shows them, blanks after the text.
std::string ShownCells(const FieldEdit& f, int width);
// The bytes code page 437 text takes as host text.
std::size_t HostLength(std::string_view cp437Text);
