#pragma once
#include <string>

#include "platform/file_system.h"

// Writes the host path of the directory the program is in, without a line
// end, as a whole new file at `target` (an absolute host path), so that the
// shell that started TROV can go there. Nothing is written through a link.
// 0, or the errno of the failure; the file is then as it was.
int WriteLastDirectory(const FileSystem& files, const std::string& target);
