#pragma once
#include <string>
#include <string_view>

#include <optional>

#include "platform/file_system.h"

// The host path of a file of the current directory, by its name on disk.
std::string InCurrentDirectory(const FileSystem& files, const std::string& realName);
// A host directory and a name on disk joined into one host path.
std::string HostJoin(const std::string& hostDir, const std::string& realName);
// The drive letter a typed path starts with ("c:..."), upper case; 0 without one.
char TypedDrive(std::string_view typed);
// Resolves a path the user typed (code page 437 text) to a host path.
std::optional<std::string> ResolveTyped(const FileSystem& files, std::string_view typed);
