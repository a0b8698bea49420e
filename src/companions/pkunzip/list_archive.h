#pragma once
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/report.h"

namespace pkunzip {

// -v: the contents as a table on standard output, the picked names only.
void ListArchive(const Options& opts, const std::string& archivePath, Report& report);

}  // namespace pkunzip
