#pragma once
#include "state/trov.h"

// Loads the tree and the editor settings from the current drive's TROV.CFG,
// or scans the drive when it has none.
void ReadTree(Trov& app);
// Writes the editor settings and the tree to the current drive's TROV.CFG,
// replacing the old file whole or not at all.
void WriteConfig(Trov& app);
// Deletes the current drive's TROV.CFG, unless it is read-only; true when gone.
bool DeleteConfig(Trov& app);
