#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What lies before an archive's first entry, as in a self-extracting archive
// whose program comes first.
struct ArchivePrefix {
    std::uint64_t Length = 0;  // bytes before the first entry
    // How far the offsets the archive states fall short of where its parts
    // lie: a program put in front without the offsets being counted anew.
    std::uint64_t Shift = 0;
};

// The prefix of the zip archive at the host path; nothing when the archive
// starts with its first entry or the file is no zip archive that can be read.
std::optional<ArchivePrefix> FindArchivePrefix(const std::string& hostPath);
