#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace pkunzip {

// One file of a zip archive as its central directory describes it.
struct ZipDirectoryEntry {
    std::string Name;              // the Unicode name when one is given
    std::uint64_t Length = 0;      // uncompressed bytes
    std::uint64_t Compressed = 0;  // bytes stored
    std::uint16_t Method = 0;      // the real one, also behind AES encryption
    std::uint32_t Crc = 0;
    std::time_t Modified = 0;
    bool IsDirectory = false;
    bool IsLink = false;
    // As the record holds them, for reading the entry itself.
    std::string RawName;
    std::string Extra;
    std::uint16_t Flags = 0;
    std::uint16_t RawMethod = 0;
    std::uint32_t DosStamp = 0;  // date in the high half, time in the low
    std::uint8_t System = 0;     // of "version made by": 0 MS-DOS, 3 Unix
    std::uint32_t ExternalAttributes = 0;
    std::uint64_t LocalOffset = 0;  // of the local header, as the archive counts
};

struct ZipDirectory {
    std::vector<ZipDirectoryEntry> Entries;
    // Where the directory lies against where the archive says: bytes put in
    // front of the archive after it was made.
    std::int64_t Shift = 0;
    std::uint64_t Start = 0;  // of the directory in the file
};

// Zip compression methods by number, six letters at most.
std::string ZipMethodName(std::uint16_t method);

// The central directory of a zip file, read without touching the file data,
// Zip64 included. Empty when the file ends in no zip directory or the
// directory does not hold together.
std::optional<ZipDirectory> ReadZipDirectory(const std::string& path);

// Exactly `length` bytes of an open file from `offset`; false when the file
// ends before them or cannot be read.
bool ReadAt(int fd, std::uint64_t offset, std::size_t length, std::string& bytes);

}  // namespace pkunzip
