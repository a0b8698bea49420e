#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "state/trov.h"

// The whole run of the file manager on a platform: start-up, the command loop
// (or the viewer alone for a named file) and the exit path. `startNotes`, the
// complaints about the drive map, are shown before anything else.
void RunTrov(Trov& app, std::string_view commandTail, bool noColour,
             const std::vector<std::string>& startNotes = {});
