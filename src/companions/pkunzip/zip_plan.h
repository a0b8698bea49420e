#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "companions/pkunzip/name_selection.h"
#include "companions/pkunzip/placer.h"
#include "companions/pkunzip/zip_directory.h"

namespace pkunzip {

// A zip entry whose data can be read straight from the archive.
struct ZipItem {
    EntryFacts Facts;
    unsigned Permissions = 0;
    std::time_t Accessed = 0;  // libarchive's when the archive has none
    std::uint16_t Method = 0;  // 0 stored, 8 deflated
    std::uint64_t DataOffset = 0;
    std::uint64_t Compressed = 0;
    std::uint64_t Length = 0;
    std::uint32_t Crc = 0;
    // Where it goes below the target, and whether that place was sure to
    // be free when the extraction began; set by the check of the order.
    std::string Place;
    bool FreshPlace = false;
};

// The picked entries of an open zip archive, in the order libarchive gives
// them, when every entry is of the plain kind that is read here exactly as
// libarchive reads it: stored or deflated, not encrypted, a file, a
// directory or a symbolic link as Unix or MS-DOS records it, with a name of
// plain text, a local header that agrees with the directory, and no extra
// field that libarchive would read differently. Nothing when any is not.
// The local headers are read by `threads` threads.
std::optional<std::vector<ZipItem>> PlanZip(int fd, const ZipDirectory& directory, const NameSelection& selection,
                                            unsigned threads);

}  // namespace pkunzip
