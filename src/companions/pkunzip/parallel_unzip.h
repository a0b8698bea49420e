#pragma once
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/name_selection.h"
#include "companions/pkunzip/report.h"

namespace pkunzip {

// Unpacks a zip archive with a thread for each usable processor, up to a
// few, when the archive is plain and its entries may go on disk in any
// order with the outcome of one after another (PlanZip, MayGoInAnyOrder).
// What the user reads comes in the archive's order all the same, and a
// question about a file in the way waits its turn. False, with nothing done
// or said, for any other archive.
bool ExtractZipInParallel(const Options& opts, const std::string& archivePath, const std::string& targetDir,
                          const NameSelection& selection, Report& report);

}  // namespace pkunzip
