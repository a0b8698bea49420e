#pragma once
#include <string_view>

#include "state/trov.h"

// The whole run of the file manager on a platform: start-up, the command loop
// (or the viewer alone for a named file) and the exit path.
void RunTrov(Trov& app, std::string_view commandTail, bool noColour);
