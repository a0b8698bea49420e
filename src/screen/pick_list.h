#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "screen/console.h"

// The one-key list picker: items laid out in pages of rows x columns cells,
// a highlight moved by the arrow and paging keys, Ctrl-L repaints the
// terminal, any other key ends the pick.
struct PickLayout {
    std::uint8_t NormalColour;
    std::uint8_t BarColour;
    int Rows;
    int Columns;
    int Gap;
    int TopRow;
    int LeftColumn;
};

struct PickResult {
    int Index;  // the item highlighted at the end, from 1
    int Key;    // the key that ended the pick
};

// `item(i)` gives item i (from 1) as UTF-8 text; the width of item 1, in
// columns, is every cell's width.
PickResult PickList(Console& con, const std::function<std::string_view(int)>& item, int count, int start,
                    const PickLayout& layout);
// The same, laid out by `layout()` again after every resize.
PickResult PickList(Console& con, const std::function<std::string_view(int)>& item, int count, int start,
                    const std::function<PickLayout()>& layout);
// Draws the page that holds item `highlight`, lit, without waiting for a key.
void DrawPickPage(Console& con, const std::function<std::string_view(int)>& item, int count,
                  int highlight, const PickLayout& layout);
