/*
 * Lays out the contents table as lines of text and prints nothing itself. The heading, the rows
 * and the totals all pass through LeadingColumns, which keeps their columns in line, and a value
 * that is not known becomes "-" or blanks of the same width. Names are made printable first and
 * then measured and split, so the widths hold for what is really shown.
 */
#include "companions/pkunzip/listing_table.h"

#include <cstdio>

#include "companions/shared/printable.h"

namespace pkunzip {

namespace {

// Length, method, size, ratio, date, time and CRC take 60 columns; the name has the rest.
constexpr std::size_t NameColumn = 60;
constexpr std::size_t NameWidth = TableWidth - NameColumn;
constexpr char Units[] = "KMGT";

// Text that is too wide is kept whole and pushes the row to the right, since a number with digits
// cut off would be wrong.
std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Text that is too wide is cut here, so a long method name cannot shift the columns after it.
std::string LeftAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

// Two digits at `at`; the table's digits are put by hand, as formatting
// them took a good part of the time a long listing takes.
void PutTwoDigits(std::string& text, std::size_t at, int value) {
    text[at] = static_cast<char>('0' + value / 10 % 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
}

std::string DateAndTime(const std::optional<std::time_t>& modified) {
    std::tm parts{};
    // A missing time, or one localtime_r cannot convert, leaves the column blank.
    if (!modified || localtime_r(&*modified, &parts) == nullptr) return "";
    int year = parts.tm_year + 1900;
    // The picture below has room for exactly four digits of the year, so other years go through
    // snprintf.
    if (year < 0 || year > 9999) {
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", year, parts.tm_mon + 1,
                      parts.tm_mday, parts.tm_hour, parts.tm_min);
        return text;
    }
    std::string text = "0000-00-00 00:00";
    // The year goes in as two pairs: 2024 is put as 20 and 24.
    PutTwoDigits(text, 0, year / 100);
    PutTwoDigits(text, 2, year % 100);
    PutTwoDigits(text, 5, parts.tm_mon + 1);
    PutTwoDigits(text, 8, parts.tm_mday);
    PutTwoDigits(text, 11, parts.tm_hour);
    PutTwoDigits(text, 14, parts.tm_min);
    return text;
}

std::string Hex(const std::optional<std::uint32_t>& crc) {
    if (!crc) return "-";
    std::string text(8, '0');
    // Works from the lowest four bits, which go last: 0x1a2b becomes "00001a2b", with the leading
    // zeros kept.
    for (std::size_t i = 0; i < 8; ++i) text[7 - i] = "0123456789abcdef"[(*crc >> (4 * i)) & 0xF];
    return text;
}

// The pieces of a name, each fitting the name column; a break goes after a
// slash when one is near enough.
std::vector<std::string> NamePieces(std::string name) {
    std::vector<std::string> pieces;
    while (Columns(name) > NameWidth) {
        std::size_t cut = FittingBytes(name, NameWidth);
        std::size_t slash = name.rfind('/', cut - 1);
        // A slash in the first half is passed over, as breaking there would waste most of the
        // line. With a cut at 20, a slash at index 12 ends the piece after 13 bytes, while one at
        // index 5 leaves the cut at 20.
        if (slash != std::string::npos && slash >= cut / 2) cut = slash + 1;
        pieces.push_back(name.substr(0, cut));
        name.erase(0, cut);
    }
    pieces.push_back(name);
    return pieces;
}

// The columns before the name, each with its blank after it.
std::string LeadingColumns(const std::string& length, const std::string& method, const std::string& size,
                           const std::string& ratio, const std::string& when, const std::string& crc) {
    // The widths and blanks must add up to NameColumn, or the continued lines of a long name no
    // longer stand below its start.
    return RightAligned(length, 9) + " " + LeftAligned(method, 6) + " " + RightAligned(size, 9) + " " +
           RightAligned(ratio, 5) + " " + LeftAligned(when, 16) + " " + RightAligned(crc, 8) + "  ";
}

}  // namespace

std::string Count(std::uint64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    for (const char* unit = Units; text.size() > width && *unit != '\0'; ++unit) {
        // Each step rounds up: 1234567890 has ten digits, so for a width of 9 it becomes
        // "1205633K".
        value = (value + 1023) / 1024;
        text = std::to_string(value) + *unit;
    }
    return text;
}

std::string Ratio(std::uint64_t length, std::uint64_t compressed) {
    if (length == 0) return "0%";
    // Taken as doubles because compressed may exceed length, and the unsigned difference would
    // wrap: 100 stored as 150 gives -50%.
    double saved = 100.0 * (static_cast<double>(length) - static_cast<double>(compressed)) /
                   static_cast<double>(length);
    // The cast drops the fraction, so half is added away from zero first: 66.5 becomes 67. The
    // floor of -99 keeps the text within its column.
    long whole = saved < -99.0 ? -99 : static_cast<long>(saved + (saved < 0 ? -0.5 : 0.5));
    return std::to_string(whole) + "%";
}

std::vector<std::string> TableHeading() {
    return {LeadingColumns("Length", "Method", "Size", "Ratio", "Date       Time", "CRC-32") + "Name",
            LeadingColumns(std::string(9, '-'), std::string(6, '-'), std::string(9, '-'),
                           std::string(5, '-'), std::string(10, '-') + " " + std::string(5, '-'),
                           std::string(8, '-')) +
                std::string(NameWidth, '-')};
}

std::vector<std::string> TableRow(const ListedEntry& entry) {
    std::string name = Printable(entry.Name);
    if (!entry.LinkTarget.empty())
        name += (entry.HardLink ? " => " : " -> ") + Printable(entry.LinkTarget);
    std::string size = entry.Compressed ? Count(*entry.Compressed, 9) : "-";
    std::string ratio = entry.Compressed ? Ratio(entry.Length, *entry.Compressed) : "-";
    std::string row = LeadingColumns(Count(entry.Length, 9), entry.Method, size, ratio,
                                     DateAndTime(entry.Modified), Hex(entry.Crc));
    std::vector<std::string> lines;
    // NamePieces gives at least one piece, so an entry with an empty name still gets its row.
    for (const std::string& piece : NamePieces(name)) {
        lines.push_back((lines.empty() ? row : std::string(NameColumn, ' ')) + piece);
    }
    return lines;
}

std::vector<std::string> TableTotals(const ListingTotals& totals) {
    std::string size = totals.Compressed ? Count(*totals.Compressed, 9) : "-";
    std::string ratio = totals.Compressed ? Ratio(totals.Length, *totals.Compressed) : "-";
    std::string files = std::to_string(totals.Count) + (totals.Count == 1 ? " file" : " files");
    return {LeadingColumns(std::string(9, '-'), "", std::string(9, '-'), std::string(5, '-'), "", "") +
                std::string(NameWidth, '-'),
            LeadingColumns(Count(totals.Length, 9), "", size, ratio, "", "") + files};
}

}  // namespace pkunzip
