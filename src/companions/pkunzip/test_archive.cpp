/*
 * Reads the picked entries of an archive to their end, throws the data away and says of each
 * whether it came through whole. A zip archive goes through libzip and ZipEntryData, other formats
 * through libarchive, one entry after the other. Both ways count problems in the shared Report and
 * take the rise since an earlier count as the archive's own sum.
 */
#include "companions/pkunzip/test_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>

#include "companions/pkunzip/archive_reader.h"
#include "companions/pkunzip/gzip_check.h"
#include "companions/pkunzip/picked_entries.h"
#include "companions/pkunzip/zip_entry_data.h"
#include "companions/shared/printable.h"

namespace pkunzip {

namespace {

// "" when the data reads to its end, else the reader's complaint.
std::string ReadThrough(archive* reader) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) return "";
        // A warning ends the reading too, as only ARCHIVE_OK goes on to the next block.
        if (status != ARCHIVE_OK) return ReadError(reader);
    }
}

void SayErrors(const std::string& archivePath, int errors) {
    if (errors == 0) std::fputs(("No errors in " + Printable(archivePath) + "\n").c_str(), stdout);
    else
        std::printf("%d error%s in %s\n", errors, errors == 1 ? "" : "s",
                    Printable(archivePath).c_str());
}

void TestZip(const Options& opts, const std::string& archivePath, zip_t* archive, Report& report) {
    std::optional<std::vector<ZipItem>> items = ReadZipItems(archive, archivePath, report);
    if (!items) return;
    NameSelection selection;
    PickEntries(opts, NamesOf(*items), selection, report);
    std::fputs(("Archive:  " + Printable(archivePath) + "\n").c_str(), stdout);
    // Failures from before this point stay out of the archive's sum: 3 before and 5 after give "2
    // errors".
    int before = report.Failures();
    ArchiveLock lock;
    ZipEntryData data(archive, lock);
    // An empty answer tells Read to go on; any text would stop it as an error.
    auto nowhere = [](std::string_view) { return std::string(); };
    for (const ZipItem& item : *items) {
        if (!selection.Picks(item.Facts.Name)) continue;
        // An entry already known to be unreadable is not opened; its problem serves as the result.
        std::string problem = item.Problem.empty() ? data.Read(item, nowhere) : item.Problem;
        report.Progress("testing", item.Facts.Name, problem.empty() ? "  OK" : "  failed");
        if (!problem.empty()) report.Failure(item.Facts.Name, problem);
    }
    SayErrors(archivePath, report.Failures() - before);
}

}  // namespace

void TestArchive(const Options& opts, const std::string& archivePath, Report& report) {
    ZipOpening zip = OpenZip(archivePath);
    if (zip.IsZip) {
        // A zip archive that cannot be opened ends here and is not tried with libarchive.
        if (!zip.Archive) return report.Failure(archivePath, zip.Error);
        return TestZip(opts, archivePath, zip.Archive.get(), report);
    }
    NameSelection selection;
    if (!PickEntries(opts, archivePath, selection, report)) return;
    std::string error;
    Reader reader = OpenArchive(archivePath, error);
    if (!reader) return report.Failure(archivePath, error);
    std::fputs(("Archive:  " + Printable(archivePath) + "\n").c_str(), stdout);
    int before = report.Failures();
    archive_entry* entry = nullptr;
    while (NextEntry(reader.get(), entry, archivePath, report) == Next::Entry) {
        const char* name = archive_entry_pathname(entry);
        std::string shown = name != nullptr ? name : "?";
        if (!selection.Picks(shown)) continue;
        std::string problem = IsEncrypted(entry) ? EncryptedEntry : ReadThrough(reader.get());
        report.Progress("testing", shown, problem.empty() ? "  OK" : "  failed");
        if (!problem.empty()) report.Failure(shown, problem);
    }
    // The trailer belongs to the whole file, so it is checked once, after the entries, and
    // reported under the archive's name. It must come before SayErrors to be in the sum.
    if (archive_filter_code(reader.get(), 0) == ARCHIVE_FILTER_GZIP) {
        std::string problem = GzipTrailerProblem(archivePath);
        if (!problem.empty()) report.Failure(archivePath, problem);
    }
    SayErrors(archivePath, report.Failures() - before);
}

}  // namespace pkunzip
