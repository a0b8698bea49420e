#pragma once
#include "state/trov.h"

// T: the tree display, changing to the chosen directory.
void TreeCommand(Trov& app);
// W: the tree and the editor settings written to the drive's TROV.CFG.
void WriteCommand(Trov& app);
// P: a typed drive and path.
void PathCommand(Trov& app);
// S: between the start directory and the one before.
void SwapCommand(Trov& app);
