#pragma once
#include "state/trov.h"

// E: the highlighted file in the configured text editor.
void EditFile(Trov& app);
// Ctrl-E: asks for the editor's command and its switches.
void EditorSetup(Trov& app);
// X: runs the highlighted program or batch file, then waits for a key.
void ExecuteFile(Trov& app);
// O: an interactive command interpreter until the user leaves it.
void ShellCommand(Trov& app);
// B: a black screen until a key is pressed; that key is no command.
void BlankScreen(Trov& app);
