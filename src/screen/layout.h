#pragma once

// Where the file manager's screen puts its parts; rows and columns count from 1.
namespace Layout {
constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int FiftyLineRows = 50;
// The smallest terminal the screens are laid out for.
constexpr int LeastRows = 24;
constexpr int LeastColumns = 80;
// The file list's rows in the fifty-line layout, from row 2.
constexpr int FiftyLineListRows = 47;
// At 80 columns the file list takes the columns from 1 to ListColumns; the
// help panel stands right beside it, the tree window from TreeColumn.
constexpr int ListColumns = 46;
constexpr int PanelColumn = ListColumns + 1;
constexpr int TreeColumn = 46;
}  // namespace Layout

// The layout of one screen size: the StatusLine is the last row, the lists
// take the rows between it and the header row, and columns past 80 widen the
// name column, moving the help panel and the tree window right with it.
struct ScreenLayout {
    int Rows = Layout::ScreenRows;
    int Columns = Layout::ScreenColumns;

    int StatusRow() const { return Rows; }
    // The fifty-line layout keeps row 49 blank between the list and the StatusLine.
    int ListRows() const { return Rows == Layout::FiftyLineRows ? Layout::FiftyLineListRows : Rows - 2; }
    int ExtraColumns() const { return Columns - Layout::ScreenColumns; }
    int NameWidth() const { return 12 + ExtraColumns(); }
    int ListColumns() const { return Layout::ListColumns + ExtraColumns(); }
    int PanelColumn() const { return Layout::PanelColumn + ExtraColumns(); }
    int TreeColumn() const { return Layout::TreeColumn + ExtraColumns(); }
};

// The layout for a screen of `rows` by `columns`; one smaller than the least
// is laid out as the least, and `twentyFiveRows` (/V) keeps the 25-row one.
ScreenLayout LayoutFor(int rows, int columns, bool twentyFiveRows);
// Whether a screen is big enough to show the layout.
bool RoomForLayout(int rows, int columns);
