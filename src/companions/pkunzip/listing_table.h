#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace pkunzip {

// One line of the contents table, whatever kind of archive it came from.
struct ListedEntry {
    std::string Name;
    std::string LinkTarget;  // for a link, when the archive says
    bool HardLink = false;
    std::uint64_t Length = 0;
    std::optional<std::uint64_t> Compressed;  // when the archive keeps it per entry
    std::string Method;
    std::optional<std::uint32_t> Crc;
    std::optional<std::time_t> Modified;
};

struct ListingTotals {
    std::uint64_t Length = 0;
    std::optional<std::uint64_t> Compressed;
    std::uint64_t Count = 0;
};

constexpr std::size_t TableWidth = 80;

// The two heading lines.
std::vector<std::string> TableHeading();
// An entry's row; a name too long for its column goes on below it, in the
// same column.
std::vector<std::string> TableRow(const ListedEntry& entry);
// The rule and the totals line.
std::vector<std::string> TableTotals(const ListingTotals& totals);

// Saved space as a whole percentage, from -99% up; "0%" for nothing stored.
std::string Ratio(std::uint64_t length, std::uint64_t compressed);
// A count that fits `width` columns, in K, M, G or T steps when it must.
std::string Count(std::uint64_t value, std::size_t width);

}  // namespace pkunzip
