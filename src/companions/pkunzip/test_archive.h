#pragma once
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/report.h"

namespace pkunzip {

// -t: reads every picked entry whole, as extracting would, and writes
// nothing. Check sums are libarchive's: a CRC that does not match, or data
// that does not decompress, is a read error.
void TestArchive(const Options& opts, const std::string& archivePath, Report& report);

}  // namespace pkunzip
