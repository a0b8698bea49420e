#pragma once
#include "state/trov.h"

// Gets one command key per pass and runs its command, until Esc.
void CommandLoop(Trov& app);
// Runs the command a key names; a key that names none does nothing.
void DispatchCommand(Trov& app);
// The help panel, a row for each command the table lists.
void ShowHelp(Console& con);
