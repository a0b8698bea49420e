#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace pkunzip {

// One file of a zip archive as its central directory describes it.
struct ZipDirectoryEntry {
    std::string Name;
    std::uint64_t Length = 0;      // uncompressed bytes
    std::uint64_t Compressed = 0;  // bytes stored
    std::uint16_t Method = 0;      // the real one, also behind AES encryption
    std::uint32_t Crc = 0;
    std::time_t Modified = 0;
    bool IsDirectory = false;
    bool IsLink = false;
};

// Zip compression methods by number, six letters at most.
std::string ZipMethodName(std::uint16_t method);

// The central directory of a zip file, read without touching the file data,
// Zip64 included. Empty when the file ends in no zip directory or the
// directory does not hold together.
std::optional<std::vector<ZipDirectoryEntry>> ReadZipDirectory(const std::string& path);

}  // namespace pkunzip
