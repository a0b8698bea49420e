#pragma once
#include "state/trov.h"

// Reads the current directory into the FileList, draws the header row and
// shows the summary (or "no files").
void ReadDirectory(Trov& app);
// Writes HeaderLine into row 1, cut at the screen's last column so a long
// path never runs on into the list or the help panel.
void DrawHeaderLine(Trov& app);
