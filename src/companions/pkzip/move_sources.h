#pragma once
#include <string>
#include <vector>

#include "companions/pkzip/entry_plan.h"
#include "platform/file_system.h"

// Makes a written file and its directory entry durable; 0 or an errno.
int FlushToDisk(const std::string& hostPath);

// After a move: once the archive is on the disk, the files written into it
// are deleted (a read-only one is refused, as TROV refuses it), then the
// directories zipped that are empty now. Returns the exit status.
int RemoveMovedSources(const FileSystem& files, const std::string& archivePath,
                       const std::vector<PlannedEntry>& written, const std::vector<SourceFile>& sources);
