#pragma once
#include <cstdint>
#include <cstdlib>

// What the viewer and its display engine share for one viewing.
struct ViewState {
    std::uint8_t Colour = 0x07;
    int TopRow = 1;
    int LeftColumn = 1;
    int BottomRow = 24;
    int RightColumn = 80;
    // Columns scrolled off the left of every line (horizontal scrolling).
    int HorizontalOffset = 0;
    // File offset of the first byte of the line at the top of the window.
    std::int64_t TopOffset = 0;
    // The number of the top line, from 1; negative while the end of the file
    // is in the window.
    std::int64_t TopLine = 1;
    // A byte offset to bring to the top at the next engine call; 0 for none.
    std::int64_t GotoOffset = 0;

    int WindowRows() const { return BottomRow - TopRow + 1; }
    int WindowColumns() const { return RightColumn - LeftColumn + 1; }
    bool AtEnd() const { return TopLine < 0; }
    std::int64_t LineNumber() const { return std::llabs(TopLine); }
    void SetAtEnd() { TopLine = -LineNumber(); }
    void ClearAtEnd() { TopLine = LineNumber(); }
};
