#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "screen/console.h"

// Shows the file full screen until the user leaves it. `hostPath` is the file
// opened; `shownName` heads the help line. Its bookmark is read and kept
// through `files`, never in the file itself. Everything is drawn in
// `normalColour`, in the 50-row layout when `fiftyLineMode`. E, Space and
// Enter leave keys for the caller in the keyboard's queue. A missing or
// unreadable file, or one that is not a regular file, returns at once with
// nothing drawn.
void ViewFile(Console& con, const FileSystem& files, const std::string& hostPath,
              std::string_view shownName, std::uint8_t normalColour, bool fiftyLineMode);
