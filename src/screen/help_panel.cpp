/*
 * Draws the command summary downwards in one column and stops above the StatusLine. The layout is
 * asked for on each call, so drawing again after a resize uses the new column and height.
 */
#include "screen/help_panel.h"

#include "screen/layout.h"
#include "screen/screen_writer.h"

namespace {

constexpr std::string_view Title = "- TROV Command Summery -";
constexpr int TitleRow = 2;

constexpr std::string_view ListKeys[] = {
    "Space bar - tag file",
    "Esc - exit",
};

void HighlightLetters(Console& con, std::string_view line, int row, int column) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] >= 'A' && line[i] <= 'Z')
            VPRINT(con, line.substr(i, 1), row, column + static_cast<int>(i), con.HilightColour);
}

}  // namespace

// The panel stays above the StatusLine: on a screen too short for all of it
// the title gives way first, then the last rows.
void HelpPanel(Console& con, std::span<const HelpRow> commands) {
    ScreenLayout layout = con.Geometry();
    int column = layout.PanelColumn();
    int lines = static_cast<int>(commands.size() + std::size(ListKeys)) + 1;
    // With 25 rows, 20 commands make 23 lines that end on row 24 and keep the title; a 21st
    // command drops it.
    bool titled = TitleRow + lines - 1 < layout.StatusRow();
    // Each print steps the row first, so without a title the first command takes row 2.
    int row = TitleRow - 1;
    auto room = [&] { return row + 1 < layout.StatusRow(); };
    if (titled) VPRINT(con, Title, ++row, column, con.NormalColour);
    for (const HelpRow& command : commands) {
        if (!room()) break;
        VPRINT(con, command.Text, ++row, column, con.NormalColour);
        if (command.Lettered) HighlightLetters(con, command.Text, row, column);
    }
    for (std::string_view line : ListKeys)
        if (room()) VPRINT(con, line, ++row, column, con.NormalColour);
    con.Shown->PanelShown = true;
}
