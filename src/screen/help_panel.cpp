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

void HighlightLetters(Console& con, std::string_view line, int row) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] >= 'A' && line[i] <= 'Z')
            VPRINT(con, line.substr(i, 1), row, Layout::PanelColumn + static_cast<int>(i),
                   con.HilightColour);
}

}  // namespace

void HelpPanel(Console& con, std::span<const HelpRow> commands) {
    int row = TitleRow;
    VPRINT(con, Title, row, Layout::PanelColumn, con.NormalColour);
    for (const HelpRow& command : commands) {
        VPRINT(con, command.Text, ++row, Layout::PanelColumn, con.NormalColour);
        if (command.Lettered) HighlightLetters(con, command.Text, row);
    }
    for (std::string_view line : ListKeys) VPRINT(con, line, ++row, Layout::PanelColumn, con.NormalColour);
}
