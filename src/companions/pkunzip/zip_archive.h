#pragma once
#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "companions/pkunzip/report.h"
#include <vector>

#include "companions/pkunzip/placer.h"

namespace pkunzip {

struct ZipFree {
    void operator()(zip_t* archive) const;
};
using ZipArchive = std::unique_ptr<zip_t, ZipFree>;

// What opening a file as a zip archive came to. A file of no zip at all is
// left to the readers of other formats.
struct ZipOpening {
    ZipArchive Archive;  // null when the file is no zip archive or cannot be read
    bool IsZip = false;  // also for a zip archive that cannot be read
    std::string Error;   // why a zip archive cannot be read
};
ZipOpening OpenZip(const std::string& path);

// One entry as the central directory tells of it, the one account of an
// entry that listing, testing and unpacking share.
struct ZipItem {
    std::uint64_t Index = 0;
    EntryFacts Facts;
    unsigned Permissions = 0;
    std::uint64_t Length = 0;
    std::uint64_t Compressed = 0;
    std::uint16_t Method = 0;
    std::uint32_t Crc = 0;
    std::size_t StoredNameLength = 0;  // of the name's bytes as the archive holds them
    // Why the entry cannot be read at all; said in its turn.
    std::string Problem;
    // Where it goes below the target, and whether that place was sure to be
    // free when the extraction began (entries taken in any order only).
    std::string Place;
    bool FreshPlace = false;
    // A directory entry whose directory was missing when the extraction
    // began: it gets its mode and times even when made on the way.
    bool NewDirectory = false;
};

// Every entry of an open archive, in the order of its central directory;
// nothing, with the failure reported, when the archive must not be read.
std::optional<std::vector<ZipItem>> ReadZipItems(zip_t* archive, const std::string& path,
                                                 Report& report);

std::vector<std::string> NamesOf(const std::vector<ZipItem>& items);

// Zip compression methods by number, six letters at most.
std::string ZipMethodName(std::uint16_t method);

}  // namespace pkunzip
