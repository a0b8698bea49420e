#pragma once
#include <string>

#include "drive.h"

// Records a drive's configuration file, as it is now, as one this user's
// TROV wrote: the way W would have left it, for tests of what is read.
void TrustConfig(const Drive& drive, const std::string& name = "TROV.CFG");
