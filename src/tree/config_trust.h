#pragma once
#include <string>

#include "platform/file_system.h"

// A configuration file names a command for the user to run, so it is
// trusted only when nobody but the user or root can have written it.
bool TrustedOwnership(const FileOwnership& ownership);
// False also when the owner cannot be told.
bool TrustedOwner(const FileSystem& files, const std::string& hostPath);
