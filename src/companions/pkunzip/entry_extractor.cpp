#include "companions/pkunzip/entry_extractor.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "companions/pkunzip/entry_path.h"

namespace pkunzip {

namespace {

std::optional<std::time_t> EntryTime(archive_entry* entry) {
    if (!archive_entry_mtime_is_set(entry)) return std::nullopt;
    return archive_entry_mtime(entry);
}

}  // namespace

EntryExtractor::EntryExtractor(const Options& opts, bool userAtTerminal, Report& report)
    : opts_(opts), report_(report), policy_(opts, userAtTerminal) {}

void EntryExtractor::Extract(archive* reader, archive_entry* entry) {
    std::string name = archive_entry_pathname(entry);
    Placement place = PlaceEntry(name, opts_.JunkDirectories);
    if (!place.Refusal.empty()) {
        report_.Failure(name, place.Refusal);
        return;
    }
    if (place.Path.empty()) return;
    archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
    if (archive_entry_hardlink(entry) != nullptr) return HardLink(entry, place.Path);
    switch (archive_entry_filetype(entry)) {
    case AE_IFDIR: return Directory(entry, place.Path);
    case AE_IFREG: return File(reader, entry, place.Path);
    case AE_IFLNK: return SymbolicLink(entry, place.Path);
    case AE_IFCHR:
    case AE_IFBLK: return report_.Failure(name, "refused, a device");
    default: return report_.Failure(name, "refused, a special file");
    }
}

bool EntryExtractor::ClearPlace(archive_entry* entry, const std::string& path, bool entryIsDirectory) {
    struct stat there {};
    if (::lstat(path.c_str(), &there) != 0) return true;
    if (S_ISDIR(there.st_mode)) {
        if (entryIsDirectory) return true;
        report_.Failure(path, "not extracted, a directory of that name is in the way");
        return false;
    }
    if (!policy_.MayReplace(path, EntryTime(entry), there.st_mtime, report_)) return false;
    // A file goes in beside the old one and takes its name at the end.
    if (archive_entry_filetype(entry) == AE_IFREG && archive_entry_hardlink(entry) == nullptr) return true;
    if (::unlink(path.c_str()) == 0) return true;
    report_.Failure(path, std::string("cannot replace it: ") + std::strerror(errno));
    return false;
}

void EntryExtractor::Directory(archive_entry* entry, const std::string& path) {
    if (opts_.JunkDirectories || !ClearPlace(entry, path, true)) return;
    report_.Progress("creating", path + "/");
    archive_entry_set_pathname(entry, path.c_str());
    std::string error = writer_.Make(entry);
    if (!error.empty()) report_.Failure(path, error);
}

void EntryExtractor::File(archive* reader, archive_entry* entry, const std::string& path) {
    if (!ClearPlace(entry, path, false)) return;
    const char* format = archive_format_name(reader);
    bool deflated = (format != nullptr && std::strstr(format, "deflat") != nullptr) ||
                    archive_filter_code(reader, 0) == ARCHIVE_FILTER_GZIP;
    report_.Progress(deflated ? "inflating" : "extracting", path);
    std::string error = writer_.WriteFile(reader, entry, path);
    if (error.starts_with("refused")) report_.Failure(path, error);
    else if (!error.empty()) report_.Failure(path, error + ", not extracted");
}

void EntryExtractor::SymbolicLink(archive_entry* entry, const std::string& path) {
    const char* target = archive_entry_symlink(entry);
    std::string refusal = LinkRefusal(path, target != nullptr ? target : "");
    if (!refusal.empty()) return report_.Failure(path, refusal + " (" + (target ? target : "") + ")");
    if (!ClearPlace(entry, path, false)) return;
    report_.Progress("linking", path, std::string(" -> ") + target);
    archive_entry_set_pathname(entry, path.c_str());
    std::string error = writer_.Make(entry);
    if (!error.empty()) report_.Failure(path, error);
}

// A hard link joins regular files in the target only: a link to a symbolic
// link would carry that link's way out along with it.
void EntryExtractor::HardLink(archive_entry* entry, const std::string& path) {
    Placement joined = PlaceEntry(archive_entry_hardlink(entry), opts_.JunkDirectories);
    if (!joined.Refusal.empty() || joined.Path.empty())
        return report_.Failure(path, "refused, the hard link leads out of the target");
    if (joined.Path == path) return;  // already there, as itself
    struct stat there {};
    if (::lstat(joined.Path.c_str(), &there) != 0 || !S_ISREG(there.st_mode))
        return report_.Failure(path, "not linked, " + joined.Path + " is no extracted file");
    if (!ClearPlace(entry, path, false)) return;
    report_.Progress("linking", path, " => " + joined.Path);
    archive_entry_set_pathname(entry, path.c_str());
    archive_entry_set_hardlink(entry, joined.Path.c_str());
    std::string error = writer_.Make(entry);
    if (!error.empty()) report_.Failure(path, error);
}

void EntryExtractor::Finish() {
    std::string error = writer_.Finish();
    if (!error.empty()) report_.Failure(".", error);
}

}  // namespace pkunzip
