#include "companions/pkunzip/extract_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "companions/pkunzip/archive_reader.h"
#include "companions/pkunzip/entry_extractor.h"
#include "companions/pkunzip/picked_entries.h"
#include "companions/pkunzip/printable.h"

namespace pkunzip {

namespace {

bool EnterTarget(const std::string& targetDir, Report& report) {
    std::string dir = targetDir.empty() ? "." : targetDir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        report.Failure(dir, "cannot make the target directory: " + error.message());
        return false;
    }
    if (::chdir(dir.c_str()) != 0) {
        report.Failure(dir, std::string("cannot enter the target directory: ") + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

void ExtractArchive(const Options& opts, const std::string& archivePath, const std::string& targetDir,
                    Report& report) {
    NameSelection selection;
    if (!PickEntries(opts, archivePath, selection, report)) return;
    std::string error;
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
    EntryExtractor extractor(opts, ::isatty(STDIN_FILENO) != 0, report);
    for (; next == Next::Entry; next = NextEntry(reader.get(), entry, archivePath, report)) {
        const char* name = archive_entry_pathname(entry);
        if (name == nullptr) {
            report.Failure(archivePath, "an entry without a name this system can spell: " + ErrorText(reader.get()));
            continue;
        }
        if (selection.Picks(name)) extractor.Extract(reader.get(), entry);
    }
    extractor.Finish();
}

}  // namespace pkunzip
