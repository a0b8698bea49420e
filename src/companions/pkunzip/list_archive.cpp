/*
 * Prints the contents of an archive as a table. Zip items and libarchive headers are both turned
 * into ListedEntry records in one Listing, so the selection and the printing need not know the
 * kind of archive. The whole listing is gathered before the first line goes out, because names
 * asked for are matched against the full set of entries. What differs is the stored size: zip
 * gives one per entry, the others only one for the archive.
 */
#include "companions/pkunzip/list_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "companions/pkunzip/archive_reader.h"
#include "companions/pkunzip/listing_table.h"
#include "companions/pkunzip/name_selection.h"
#include "companions/shared/printable.h"
#include "companions/pkunzip/zip_archive.h"

namespace pkunzip {

namespace {

struct Listing {
    std::vector<ListedEntry> Entries;
    // Set when the entries do not know their stored sizes: the archive's own.
    std::optional<std::uint64_t> WholeSize;
};

// The names move over: an archive of many entries would hold each twice.
std::vector<ListedEntry> FromZip(std::vector<ZipItem>&& items) {
    std::vector<ListedEntry> entries;
    entries.reserve(items.size());
    // The items lose their names here, so the caller must not use them for anything that needs a
    // name afterwards.
    for (ZipItem& zip : items) {
        ListedEntry listed;
        listed.Name = std::move(zip.Facts.Name);
        listed.Length = zip.Length;
        listed.Compressed = zip.Compressed;
        listed.Method = ZipMethodName(zip.Method);
        listed.Crc = zip.Crc;
        listed.Modified = zip.Facts.Modified;
        entries.push_back(std::move(listed));
    }
    return entries;
}

// The word for what compresses the whole archive, "Stored" when nothing does.
std::string StreamMethod(archive* reader) {
    // 7z compresses inside its own format and not through an outer filter, so the filter code
    // below would call it "Stored".
    if (archive_format(reader) == ARCHIVE_FORMAT_7ZIP) return "7z";
    switch (archive_filter_code(reader, 0)) {
    case ARCHIVE_FILTER_NONE: return "Stored";
    case ARCHIVE_FILTER_GZIP: return "gzip";
    case ARCHIVE_FILTER_BZIP2: return "bzip2";
    case ARCHIVE_FILTER_XZ: return "xz";
    case ARCHIVE_FILTER_LZMA: return "lzma";
    case ARCHIVE_FILTER_ZSTD: return "zstd";
    case ARCHIVE_FILTER_LZ4: return "lz4";
    case ARCHIVE_FILTER_COMPRESS: return "Z";
    default: return "-";
    }
}

ListedEntry FromHeader(archive* reader, archive_entry* entry) {
    ListedEntry listed;
    const char* name = archive_entry_pathname(entry);
    // An entry whose name cannot be spelled is still listed, with an empty name.
    listed.Name = name != nullptr ? name : "";
    // A hard link is looked for first, whatever the file type says; only then does a symbolic
    // link's target count.
    if (const char* joined = archive_entry_hardlink(entry)) {
        listed.LinkTarget = joined;
        listed.HardLink = true;
    } else if (archive_entry_filetype(entry) == AE_IFLNK && archive_entry_symlink(entry) != nullptr) {
        listed.LinkTarget = archive_entry_symlink(entry);
    }
    // A size the header leaves out counts as 0 and so adds nothing to the total length.
    listed.Length = archive_entry_size_is_set(entry)
                        ? static_cast<std::uint64_t>(archive_entry_size(entry))
                        : 0;
    listed.Method = StreamMethod(reader);
    if (archive_entry_mtime_is_set(entry)) listed.Modified = archive_entry_mtime(entry);
    return listed;
}

// Through libarchive, for tar and 7z.
bool ReadHeaders(const std::string& path, Listing& listing, Report& report) {
    std::string error;
    Reader reader = OpenArchive(path, error);
    if (!reader) {
        report.Failure(path, error);
        return false;
    }
    archive_entry* entry = nullptr;
    // What was read before any damage is still listed.
    while (NextEntry(reader.get(), entry, path, report) == Next::Entry)
        listing.Entries.push_back(FromHeader(reader.get(), entry));
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) listing.WholeSize = static_cast<std::uint64_t>(info.st_size);
    // Damage after the opening still gives true, so the caller prints the entries read so far;
    // only an archive that cannot be opened gives no table.
    return true;
}

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
}

void PrintTable(const Listing& listing, const NameSelection& selection) {
    ListingTotals totals;
    std::uint64_t compressed = 0;
    PrintLines(TableHeading());
    for (const ListedEntry& entry : listing.Entries) {
        // Skipped entries are left out of the sums too, so the totals line describes just the rows
        // above it.
        if (!selection.Picks(entry.Name)) continue;
        PrintLines(TableRow(entry));
        totals.Length += entry.Length;
        compressed += entry.Compressed.value_or(0);
        ++totals.Count;
    }
    // Per-entry sizes can be summed for any selection. The size of a whole archive cannot be
    // shared out: with one of three entries of a tar picked, the total stays unset and is shown as
    // "-".
    if (!listing.WholeSize) totals.Compressed = compressed;
    else if (selection.PicksAll()) totals.Compressed = listing.WholeSize;
    PrintLines(TableTotals(totals));
}

}  // namespace

void ListArchive(const Options& opts, const std::string& archivePath, Report& report) {
    Listing listing;
    ZipOpening zip = OpenZip(archivePath);
    if (zip.IsZip) {
        // A damaged zip ends here and is not tried again through libarchive.
        if (!zip.Archive) return report.Failure(archivePath, zip.Error);
        std::optional<std::vector<ZipItem>> items = ReadZipItems(zip.Archive.get(), archivePath, report);
        if (!items) return;
        listing.Entries = FromZip(std::move(*items));
    } else if (!ReadHeaders(archivePath, listing, report)) {
        return;
    }
    // Without names asked for, every entry is listed and none is looked at.
    std::vector<std::string> names;
    if (!opts.Names.empty()) {
        for (const ListedEntry& entry : listing.Entries) names.push_back(entry.Name);
    }
    NameSelection selection(opts.Names, names);
    // A name that matches nothing is a failure of its own; the table with the other names is still
    // printed.
    for (const std::string& name : selection.Unmatched()) report.Failure(name, "not in the archive");
    std::fputs(("Archive:  " + Printable(archivePath) + "\n").c_str(), stdout);
    PrintTable(listing, selection);
}

}  // namespace pkunzip
