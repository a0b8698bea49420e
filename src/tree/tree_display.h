#pragma once
#include "state/trov.h"

// What the tree display gives back besides a line number or a key code.
constexpr int TreeEsc = -1;
constexpr int TreeDone = 0;

// Shows the tree on the right half of the screen and lets the user move over
// it. With `changeDir`, Enter changes to the chosen directory (TreeDone);
// without, Enter gives the chosen line's number. Esc gives TreeEsc; another
// key closes the display and gives its code.
int TreeDisplay(Trov& app, bool changeDir);
// The chosen line's directory as a copy target: "C:\" for the root line.
std::string TreeTarget(const Trov& app, int line);
