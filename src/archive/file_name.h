#pragma once
#include <string>

// The name splitter of the archive commands. Mode 1 sets `part` to the text
// after the first dot of the name, in capitals, trailing blanks gone (empty
// without a dot); mode 3 cuts `name` before its first dot.
void FILENAME(std::string& name, std::string& part, int mode);
