#pragma once
#include "state/trov.h"

// O: an interactive command interpreter until the user leaves it.
void ShellCommand(Trov& app);
// B: a black screen until a key is pressed; that key is no command.
void BlankScreen(Trov& app);
