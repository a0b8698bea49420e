#include "screen/help_panel.h"

#include <string_view>

#include "screen/layout.h"
#include "screen/screen_writer.h"

namespace {

constexpr int FirstCommandLine = 1;
constexpr int LastCommandLine = 19;

constexpr std::string_view HelpLines[] = {
    "- TROV Command Summery -",
    "Edit current file",
    "Copy tagged files",
    "Move tagged files",
    "Delete tagged files",
    "Rename current file",
    "Zip tagged files",
    "Unzip current file",
    "View contents of zip file",
    "Klear all tags",
    "Swap home and current directories",
    "eXecute current file",
    "tag All files",
    "Tree display",
    "Write tree and setup to \\trov.cfg",
    "Help screen",
    "make List file",
    "change to new drive or Path spec",
    "New directory read",
    "Os shell",
    "Enter - view text file",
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

void HelpPanel(Console& con) {
    int row = 1;
    for (int i = 0; i < static_cast<int>(std::size(HelpLines)); ++i) {
        ++row;
        VPRINT(con, HelpLines[i], row, Layout::PanelColumn, con.NormalColour);
        if (i >= FirstCommandLine && i <= LastCommandLine) HighlightLetters(con, HelpLines[i], row);
    }
}
