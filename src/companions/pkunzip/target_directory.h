#pragma once
#include <string>

#include "companions/pkunzip/report.h"

namespace pkunzip {

// Makes the target directory when it is missing and makes it the working
// directory; false, with the failure reported, when it cannot.
bool EnterTarget(const std::string& targetDir, Report& report);

}  // namespace pkunzip
