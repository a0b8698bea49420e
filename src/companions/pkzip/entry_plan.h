#pragma once
#include <ctime>
#include <string>
#include <vector>
#include <zip.h>

#include "companions/pkzip/source_files.h"
#include "companions/pkzip/zip_options.h"

// One entry to be written, and the entry of the old archive it replaces.
struct PlannedEntry {
    const SourceFile* Source = nullptr;
    zip_int64_t Replaces = -1;  // -1: a new entry
};

// Which sources are written: add takes them all, update the new ones and
// those newer than their entry (to the second where the entry has an
// extended timestamp), freshen only the newer ones. A directory
// already in the archive stays as it is.
std::vector<PlannedEntry> PlanEntries(zip_t* archive, ZipAction action,
                                      const std::vector<SourceFile>& sources);

// What update and freshen look at when no name is given: the files that
// the archive's entries name below the working directory, never the archive.
std::vector<SourceFile> SourcesOfEntries(zip_t* archive, const ArchiveFile& file,
                                         const std::string& workingDirectory);

// Compared as a DOS time keeps them, to the even second in local time: for
// entries without an extended timestamp.
bool IsNewerThanEntry(std::time_t file, std::time_t entry);
