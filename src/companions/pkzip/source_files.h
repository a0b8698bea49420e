#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <sys/types.h>
#include <vector>

#include "companions/pkzip/archive_file.h"
#include "companions/pkzip/typed_names.h"

// A file or a directory to be put into the archive.
struct SourceFile {
    std::string HostPath;
    std::string StoredName;  // relative, '/' between parts; "dir/" for a directory
    bool IsDirectory = false;
    std::uint64_t Size = 0;
    std::time_t ModifiedTime = 0;
    mode_t Mode = 0;
};

// The stored name of a host path: below the working directory its path from
// there, elsewhere its last part. Empty for the working directory itself.
std::string StoredNameOf(const std::string& hostPath, const std::string& workingDirectory);

// The named files, and with `recurse` everything below the named directories
// (their own entries first, names in byte order), each file once and never
// the archive itself. What is passed over is said on standard output.
// Returns what makes the run impossible, such as a name that does not exist
// or two files that would share a stored name; empty when all is well.
std::string CollectSources(const TypedNames& names, const std::vector<std::string>& typed, bool recurse,
                           const ArchiveFile& archive, std::vector<SourceFile>& sources);
