#pragma once
#include <string>

namespace pkunzip {

// The file being written: an interrupt or a termination removes it before
// the program ends, so no half-written file is left under a temporary name.
void WatchSignalsForPendingFile();
void SetPendingFile(const std::string& path);
void ClearPendingFile();

}  // namespace pkunzip
