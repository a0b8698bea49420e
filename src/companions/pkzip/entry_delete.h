#pragma once
#include <string>
#include <vector>

#include "companions/pkzip/zip_target.h"

// Deletes the entries named: exactly as stored, else in any case; a
// directory's name takes everything below it, and * and ? match as in a
// file name. A name that matches nothing stops the run with the archive as
// it was. Returns the exit status.
int DeleteEntries(const ZipTarget& target, const std::vector<std::string>& names);
