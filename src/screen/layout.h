#pragma once

// Where the file manager's screen puts its parts; rows and columns count from 1.
namespace Layout {
constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int FiftyLineRows = 50;
// The file list's rows, from row 2 below the header row.
constexpr int ListRows = 23;
constexpr int FiftyLineListRows = 47;
// The file list takes the columns from 1 to ListColumns; the help panel
// stands right beside it.
constexpr int ListColumns = 46;
constexpr int PanelColumn = ListColumns + 1;
// The blanks that clear the header row from column 2.
constexpr int HeaderBlanks = 78;
}  // namespace Layout
