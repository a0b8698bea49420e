#pragma once
#include <string>
#include <vector>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/name_selection.h"
#include "companions/pkunzip/report.h"

namespace pkunzip {

// The entries the command line's names pick among the archive's names,
// looked up before any is read, so that an exact match anywhere in the
// archive wins over one that ignores case. Names that pick nothing are
// failures.
void PickEntries(const Options& opts, const std::vector<std::string>& entryNames,
                 NameSelection& selection, Report& report);

// The same for an archive that libarchive reads; false when it cannot be read.
bool PickEntries(const Options& opts, const std::string& archivePath, NameSelection& selection,
                 Report& report);

}  // namespace pkunzip
