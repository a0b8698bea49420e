#pragma once
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/name_selection.h"
#include "companions/pkunzip/report.h"

namespace pkunzip {

// The entries the command line's names pick, looked up before any is read,
// so that an exact match anywhere in the archive wins over one that ignores
// case. Names that pick nothing are failures; false when the archive cannot
// be read.
bool PickEntries(const Options& opts, const std::string& archivePath, NameSelection& selection, Report& report);

}  // namespace pkunzip
