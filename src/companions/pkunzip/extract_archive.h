#pragma once
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/report.h"

namespace pkunzip {

// Unpacks the picked entries below `targetDir`, which is made when missing.
// Nothing is written outside it: entries that would lead out are refused and
// the rest goes on. The working directory becomes the target.
void ExtractArchive(const Options& opts, const std::string& archivePath, const std::string& targetDir,
                    Report& report);

}  // namespace pkunzip
