#pragma once
#include <string>
#include <zip.h>

#include "companions/pkzip/archive_file.h"

// The archive opened with libzip's flags (ZIP_CREATE, ZIP_RDONLY); null with
// `problem` said in words when it cannot be.
zip_t* OpenArchive(const ArchiveFile& archive, const std::string& name, int flags, std::string& problem);

// What libzip last reported for the archive, in words.
std::string ArchiveProblem(zip_t* archive);

// Ctrl-C makes zip_close give up, which leaves the old archive as it was.
void CancelOnInterrupt(zip_t* archive);
