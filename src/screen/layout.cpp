/*
 * Holds a screen size to the layout's limits.
 */
#include "screen/layout.h"

#include <algorithm>

ScreenLayout LayoutFor(int rows, int columns, bool twentyFiveRows) {
    ScreenLayout layout{std::max(rows, Layout::LeastRows), std::max(columns, Layout::LeastColumns)};
    // Capped after the minimum is applied: 50 rows become 25, and 24 stay 24.
    if (twentyFiveRows) layout.Rows = std::min(layout.Rows, Layout::ScreenRows);
    return layout;
}

bool RoomForLayout(int rows, int columns) {
    return rows >= Layout::LeastRows && columns >= Layout::LeastColumns;
}
