#pragma once
#include "startup/trov.h"

// Reads the current directory into the FileList, draws the header row and
// shows the summary (or "no files").
void ReadDirectory(Trov& app);
