/*
 * Sends an archive down one of two paths. A zip is handed whole to ExtractZip; anything else is
 * read front to back through libarchive, where each header becomes an EntryFacts that the
 * EntryExtractor judges, while the DiskWriter holding the current entry does the placing. Names
 * are picked before the target is entered, because entering it changes the working directory.
 */
#include "companions/pkunzip/extract_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <cstring>

#include "companions/pkunzip/archive_reader.h"
#include "companions/pkunzip/disk_writer.h"
#include "companions/pkunzip/entry_extractor.h"
#include "companions/pkunzip/parallel_unzip.h"
#include "companions/pkunzip/picked_entries.h"
#include "companions/shared/printable.h"
#include "companions/pkunzip/target_directory.h"

namespace pkunzip {

namespace {

EntryFacts::Kind KindOf(archive_entry* entry) {
    using Kind = EntryFacts::Kind;
    // Asked before the file type, since a hard link in a tar can also carry the type of a regular
    // file and would be taken for one.
    if (archive_entry_hardlink(entry) != nullptr) return Kind::HardLink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFDIR: return Kind::Directory;
    case AE_IFREG: return Kind::File;
    case AE_IFLNK: return Kind::SymbolicLink;
    case AE_IFCHR:
    case AE_IFBLK: return Kind::Device;
    default: return Kind::Special;
    }
}

EntryFacts FactsOf(archive* reader, archive_entry* entry, const char* name) {
    EntryFacts facts;
    facts.Name = name;
    facts.Type = KindOf(entry);
    if (archive_entry_mtime_is_set(entry)) facts.Modified = archive_entry_mtime(entry);
    const char* link = facts.Type == EntryFacts::Kind::HardLink ? archive_entry_hardlink(entry)
                                                                : archive_entry_symlink(entry);
    if (link != nullptr) facts.Link = link;
    // Deflate can show in either of two places: in the format's name, or as the gzip filter around
    // a tar, whose format name does not mention it.
    const char* format = archive_format_name(reader);
    facts.Deflated = (format != nullptr && std::strstr(format, "deflat") != nullptr) ||
                     archive_filter_code(reader, 0) == ARCHIVE_FILTER_GZIP;
    return facts;
}

// Entry by entry in the order libarchive reads them, for tar and 7z.
void ExtractInTurn(const Options& opts, const std::string& archivePath, const std::string& targetDir,
                   const NameSelection& selection, Report& report) {
    std::string error;
    // Opened before EnterTarget, as a relative archive path would no longer lead to the archive
    // from the target directory.
    Reader reader = OpenArchive(archivePath, error);
    if (!reader) {
        report.Failure(archivePath, error);
        return;
    }
    // Nothing is made for a file that turns out to be no archive.
    archive_entry* entry = nullptr;
    Next next = NextEntry(reader.get(), entry, archivePath, report);
    if (next == Next::Broken || !EnterTarget(targetDir, report)) return;
    std::fputs(("Archive:  " + Printable(archivePath) + "\n").c_str(), stdout);
    PendingFiles pending;
    DiskWriter writer(pending);
    ReplacePolicy policy(opts, ::isatty(STDIN_FILENO) != 0);
    EntryExtractor extractor(opts, policy, report, writer);
    for (; next == Next::Entry; next = NextEntry(reader.get(), entry, archivePath, report)) {
        const char* name = archive_entry_pathname(entry);
        if (name == nullptr) {
            report.Failure(archivePath,
                           "an entry without a name this system can spell: " + ReadError(reader.get()));
            continue;
        }
        if (!selection.Picks(name)) continue;
        // Tested after the selection, so an encrypted entry nobody asked for is not reported as a
        // failure.
        if (IsEncrypted(entry)) {
            report.Failure(name, EncryptedEntry);
            continue;
        }
        // The writer must hold this entry before Extract runs, because the extractor places it
        // through the writer.
        writer.Take(reader.get(), entry);
        extractor.Extract(FactsOf(reader.get(), entry, name));
    }
    // Reached after damage in a later entry as well, so the entries placed before it are still
    // finished.
    writer.Finish(report);
}

}  // namespace

void ExtractArchive(const Options& opts, const std::string& archivePath, const std::string& targetDir,
                    Report& report) {
    ZipOpening zip = OpenZip(archivePath);
    if (zip.IsZip) {
        if (!zip.Archive) return report.Failure(archivePath, zip.Error);
        return ExtractZip(opts, archivePath, targetDir, zip.Archive.get(), report);
    }
    NameSelection selection;
    if (!PickEntries(opts, archivePath, selection, report)) return;
    ExtractInTurn(opts, archivePath, targetDir, selection, report);
}

}  // namespace pkunzip
