#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// One line of text being edited in a field of a few cells. The text may be far
// longer than the cells: they show a window onto it that follows the cursor.
// The text is host (UTF-8) text, as the file system takes it; positions lie
// between characters (a character with the marks that join it), cells are
// counted by the width each character takes, and the limit counts bytes, as
// Linux counts a path: a character either fits whole or stays out.
struct FieldEdit {
    std::string Text;
    std::string Initial;
    std::size_t Limit = 0;
    std::size_t Cursor = 0;  // a byte offset, 0 to Text.size(): the position after the end appends
    std::size_t First = 0;   // the byte offset of the character in the field's first cell
    bool Insert = false;
};

// A fresh edit of `initial`, cut to the limit.
FieldEdit StartEdit(std::string_view initial, std::size_t limit);
// Acts on one key; returns 0 while the edit goes on, otherwise the key that ends it.
int EditKey(FieldEdit& f, int key);
// Puts pasted host text in at the cursor, without its controls and line
// breaks, as far as the limit allows.
void InsertPasted(FieldEdit& f, std::string_view pasted);
// Scrolls the window so the cursor's character is shown whole in the `width` cells.
void KeepCursorShown(FieldEdit& f, int width);
// The `width` cells as the window shows them, blanks after the text; a
// character too wide for the last cells leaves them blank.
std::string ShownCells(const FieldEdit& f, int width);
// The cells from the window's first to the cursor.
int CursorCell(const FieldEdit& f);
