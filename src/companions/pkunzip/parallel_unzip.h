#pragma once
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/name_selection.h"
#include "companions/pkunzip/report.h"
#include "companions/pkunzip/zip_archive.h"

namespace pkunzip {

// Unpacks a zip archive as its central directory describes it, with a
// thread for each usable processor, up to a few, when its entries may go on
// disk in any order with the outcome of one after another
// (MayGoInAnyOrder); else one after another. What the user reads comes in
// the archive's order all the same, and a question about a file in the way
// waits its turn.
void ExtractZip(const Options& opts, const std::string& archivePath, const std::string& targetDir,
                zip_t* archive, Report& report);

}  // namespace pkunzip
