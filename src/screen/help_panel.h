#pragma once
#include <span>
#include <string_view>

#include "screen/console.h"

// One command's row in the command summary. The command of a lettered row is
// typed as the row's capital letter, which is drawn highlighted.
struct HelpRow {
    std::string_view Text;
    bool Lettered;
};

// The command summary beside the file list: its title, the commands' rows in
// the order given, then the keys the file list takes itself.
void HelpPanel(Console& con, std::span<const HelpRow> commands);
