#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

// The host path of an archive name or an unzip target as typed, found the way
// copy and move find their target: drive letter, either separator, any case.
// Directories that do not exist yet are kept as typed below the last one that
// does, for the archiver to make or refuse. Empty for a drive that is not
// mapped, or a "." or ".." below a directory that does not exist.
std::optional<std::string> TypedHostPath(const FileSystem& files, std::string_view typed);
