#pragma once
#include "companions/pkzip/zip_target.h"

// The entries of the archive, one a line, with sizes, method, time and
// checksum, and a line of totals. Returns the exit status.
int ListArchive(const ZipTarget& target);
