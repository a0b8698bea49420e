/*
 * Prints an archive's contents as a table on standard output, with a row for each entry that
 * libzip can describe and a line of totals. ListArchive opens the archive read-only, hands each
 * entry's facts to PrintEntry and adds up the sizes as it goes. A failed open is told on standard
 * error, before any of the table.
 */
#include "companions/pkzip/archive_listing.h"

#include <cinttypes>
#include <ctime>

#include "companions/pkzip/archive_open.h"
#include "companions/pkzip/entry_time.h"
#include "companions/shared/printable.h"

namespace {
// Other methods show their number, so method 12 gives "M12".
std::string MethodName(zip_uint16_t method) {
    if (method == ZIP_CM_STORE) return "Stored";
    if (method == ZIP_CM_DEFLATE) return "Defl";
    return "M" + std::to_string(method);
}

// Rounds to the nearest percent by adding half the size before dividing: 200 bytes packed to 67
// give (13300 + 100) / 200 = 67. Empty data, or data that did not shrink, gives 0, which also
// avoids dividing by zero and wrapping the unsigned subtraction.
int SavedPercent(std::uint64_t size, std::uint64_t compressed) {
    if (size == 0 || compressed >= size) return 0;
    return static_cast<int>((100 * (size - compressed) + size / 2) / size);
}

void PrintEntry(const zip_stat_t& entry, std::time_t when) {
    struct tm local {};
    localtime_r(&when, &local);
    std::printf("%10" PRIu64 "  %-6s  %10" PRIu64 "  %4d%%  %04d-%02d-%02d %02d:%02d  %08" PRIx32
                "  %s\n",
                static_cast<std::uint64_t>(entry.size), MethodName(entry.comp_method).c_str(),
                static_cast<std::uint64_t>(entry.comp_size), SavedPercent(entry.size, entry.comp_size),
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                static_cast<std::uint32_t>(entry.crc), Printable(entry.name).c_str());
}
}  // namespace

int ListArchive(const ZipTarget& target) {
    std::string problem;
    zip_t* archive = OpenArchive(target.File, target.Name, ZIP_RDONLY, problem);
    if (archive == nullptr) {
        std::fprintf(stderr, "PKZIP: %s\n", Printable(problem).c_str());
        return ExitFailed;
    }
    std::printf("Archive: %s\n", Printable(target.Name).c_str());
    std::printf("    Length  Method        Size  Saved  Date       Time   CRC-32    Name\n");
    std::printf("----------  ------  ----------  -----  ---------- -----  --------  ----\n");
    std::uint64_t size = 0, compressed = 0;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t entry;
        // The name's own bytes, as PKUNZIP shows them.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &entry) != 0) continue;
        // Without a time from EntryTimeOf, the one libzip reports is shown.
        auto when = EntryTimeOf(archive, static_cast<zip_uint64_t>(i));
        PrintEntry(entry, when ? when->Seconds : entry.mtime);
        size += entry.size;
        compressed += entry.comp_size;
    }
    std::printf("----------          ----------  -----                             ----\n");
    // The total percentage comes from the summed sizes, so large entries weigh more than small
    // ones.
    std::printf("%10" PRIu64 "          %10" PRIu64 "  %4d%%                             %" PRId64
                " file(s)\n",
                size, compressed, SavedPercent(size, compressed), static_cast<std::int64_t>(count));
    zip_discard(archive);
    return 0;
}
