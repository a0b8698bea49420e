#pragma once
#include "state/trov.h"

// Reads the current directory into the FileList, draws the header row and
// shows the summary (or "no files").
void ReadDirectory(Trov& app);
// Writes HeaderLine into row 1, cut to the screen's width so a long path
// never runs on into the next row; the cut keeps the path's end.
void DrawHeaderLine(Trov& app);
// The header made to fit `width` cells.
std::string HeaderText(std::string_view header, std::size_t width);
