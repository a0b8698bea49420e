#pragma once
#include <optional>
#include <string>

#include "platform/file_system.h"

// The host path of the current drive's TROV.CFG: the file of that name in
// any case in the drive's root, exactly TROV.CFG before the others, then the
// first in byte order. A directory of that name does not count.
std::optional<std::string> FindConfig(const FileSystem& files);

// Where the current drive's TROV.CFG is written: over the one there, in the
// case it has, else as TROV.CFG in the root. Empty for an unmapped drive.
std::string ConfigTarget(const FileSystem& files);
