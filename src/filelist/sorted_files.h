#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "state/file_entry.h"

// What the files of a directory add up to in the summary.
struct FileTotals {
    std::uint64_t Bytes = 0;
    std::uint64_t OnDisk = 0;
};

// The files of a directory as untagged FileList entries, appended to an empty
// `list` in order of their upper-case shown names, then their real names.
// Returns 0, or the listing's errno with `list` left empty.
int ReadSortedFiles(const FileSystem& files, const std::string& hostDir, std::vector<FileEntry>& list,
                    FileTotals& totals);
