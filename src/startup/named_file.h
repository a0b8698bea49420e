#pragma once
#include <string>
#include <string_view>

#include "platform/file_system.h"

// The host path of the file a command-line word names, found as every typed
// path is: either separator, a drive letter, each name exactly or in any case.
// Empty when the word names no file.
std::string NamedFile(const FileSystem& files, const std::string& word);

// Why the viewer cannot show the file the command tail names ("cannot view
// NAME: REASON"); empty when it can, or when the tail names no file.
std::string WhyNotViewable(const FileSystem& files, std::string_view commandTail);
